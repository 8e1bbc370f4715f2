// SPDX-License-Identifier: GPL-3.0-or-later
// The chat window with a fake socket: roles, sending, receiving, clearing,
// closing and the failure reports.
#include "chat/chat_window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "chat/chat_messages.h"
#include "common/file_write.h"
#include "common/utf.h"
#include "core/accels.h"
#include "core/gtk_text.h"
#include "settings/settings_file.h"
#include "tests/chat/fake_datagram_socket.h"
#include "tests/fakes/desktop_dpi.h"
#include "tests/fakes/gtk_test_util.h"
#include "tests/fakes/main_fixture.h"

namespace mirune {
namespace {

using testing::Click;
using testing::FakeClock;
using testing::FakeDatagramSocket;
using testing::PressShortcut;
using testing::WaitFor;
using Kind = ChatError::Kind;

// A label below `root` showing exactly `text`, or null.
Gtk::Label* FindLabelWithText(Gtk::Widget& root, const std::string& text) {
  if (auto* label = dynamic_cast<Gtk::Label*>(&root); label && label->get_text().raw() == text) {
    return label;
  }
  for (Gtk::Widget* c = root.get_first_child(); c; c = c->get_next_sibling()) {
    if (Gtk::Label* found = FindLabelWithText(*c, text)) return found;
  }
  return nullptr;
}

std::string Cp932(std::u16string_view text) {
  Datagram d = DatagramOf(text);
  EXPECT_TRUE(d.ok());
  return d.bytes;
}

class ChatWindowTest : public ::testing::Test {
 protected:
  ChatWindowTest() {
    main_.state.poster->Set({u"たろう", u"pw", u"m@example.jp", u"http://example.jp/"});
  }
  // Loads a chat window; the poster details are read at this moment.
  ChatWindow& Open() {
    auto socket = std::make_unique<FakeDatagramSocket>();
    socket_ = socket.get();
    window_ = std::make_unique<ChatWindow>(main_.state.poster, clock_, std::move(socket),
                                           u"/opt/mirune/mirune");
    return *window_;
  }
  ChatWindow& Connected(bool calling, const std::u16string& host = u"127.0.0.1") {
    ChatWindow& w = Open();
    w.OSvr.set_active(calling);
    SetText(w.THost, host);
    Click(w.CBind);
    return w;
  }
  void Type(ChatWindow& w, const std::u16string& text) {
    SetText(w.TInput, text);
    w.TInput_KeyPress(13);
  }
  std::u16string StatusText(ChatWindow& w) { return FromUtf8(w.SB.get_text().raw()); }

  testing::MainFixture main_{"chat"};
  std::shared_ptr<FakeClock> clock_ = std::make_shared<FakeClock>(DateTime{2001, 1, 20, 9, 5, 7});
  FakeDatagramSocket* socket_ = nullptr;
  std::unique_ptr<ChatWindow> window_;
};

TEST_F(ChatWindowTest, LoadsEmptyAndUnboundWithItsControls) {
  ChatWindow& w = Open();
  EXPECT_EQ(w.get_title(), "みるねチャット");
  EXPECT_EQ(w.handle(), u"たろう");
  EXPECT_FALSE(w.OSvr.get_active());
  EXPECT_TRUE(w.CBind.get_sensitive());
  EXPECT_TRUE(w.LBItems().empty());
  EXPECT_EQ(w.LBModel()->get_n_items(), 0u);
  EXPECT_EQ(w.THost.get_text(), "");
  EXPECT_EQ(w.SB.get_text(), "");
  const struct {
    Gtk::Widget& widget;
    const char* name;
    std::string caption;
  } controls[] = {
      {w.Label1, "Label1", "相手のIPアドレスを入力"},
      {w.Label2, "Label2", "先に声を掛ける人がチェックしてください↑"},
      {w.Label4, "Label4", "両者がチェックするとお互いのメッセージが見えません"},
      {w.Label3, "Label3", "相手に送るメッセージ（リターンで送信します）"},
      {w.CBind, "CBind", "接続"},
      {w.Command1, "Command1", "△メッセージのクリア"},
      {w.Command2, "Command2", "▽メッセージのクリア"},
      {w.CClose, "CClose", "チャット終了"},
  };
  for (const auto& c : controls) {
    EXPECT_EQ(c.widget.get_name(), c.name);
    if (auto* label = dynamic_cast<Gtk::Label*>(&c.widget)) {
      EXPECT_EQ(label->get_text().raw(), c.caption);
    }
    if (auto* button = dynamic_cast<Gtk::Button*>(&c.widget)) {
      EXPECT_EQ(button->get_label().raw(), c.caption);
    }
  }
  EXPECT_EQ(w.OSvr.get_label(), "");
}

// Nobody has set a name (the placeholder stands there), or the name saved
// is empty: the chat's name is empty.
TEST_F(ChatWindowTest, PosterNameNotSetLeavesItEmpty) {
  main_.state.poster->Set(PlaceholderFields());
  EXPECT_EQ(Open().handle(), u"");
  main_.state.poster->Set({});
  EXPECT_EQ(Open().handle(), u"");
}

TEST_F(ChatWindowTest, OptionOnceSelectedStaysSelected) {
  ChatWindow& w = Open();
  g_signal_emit_by_name(w.OSvr.gobj(), "activate");
  EXPECT_TRUE(w.OSvr.get_active());
  g_signal_emit_by_name(w.OSvr.gobj(), "activate");
  EXPECT_TRUE(w.OSvr.get_active());
}

TEST_F(ChatWindowTest, ConnectTakesRoleAndPortsFromTheOption) {
  const struct {
    bool calling;
    int local, remote;
  } roles[] = {{true, 1001, 1002}, {false, 1002, 1001}};
  for (const auto& r : roles) {
    ChatWindow& w = Connected(r.calling, u"peer.example");
    EXPECT_EQ(socket_->bound_port, r.local);
    EXPECT_EQ(socket_->remote_port, r.remote);
    EXPECT_EQ(socket_->remote_host, u"peer.example");
    EXPECT_FALSE(w.CBind.get_sensitive());
    const std::string join = Cp932(JoinNotice(u"たろう", u"2001/01/20 9:05:07"));
    EXPECT_EQ(socket_->sent,
              (std::vector<std::string>{std::string(74, '-'), join, std::string(74, '-')}));
    EXPECT_TRUE(w.LBItems().empty()) << "own notices are not listed";
    // A second press (the button is disabled) binds and sends nothing more.
    Click(w.CBind);
    EXPECT_EQ(socket_->bind_calls, 1);
    EXPECT_EQ(socket_->sent.size(), 3u);
  }
  EXPECT_EQ(clock_->reads, 2) << "one date-time per press";
}

TEST_F(ChatWindowTest, EnterSendsOneLineListsItAndEmptiesTheBox) {
  ChatWindow& w = Connected(true);
  socket_->sent.clear();
  Type(w, u"");
  EXPECT_TRUE(socket_->sent.empty());
  EXPECT_TRUE(w.LBItems().empty());
  EXPECT_EQ(w.TInput.get_text(), "");

  w.TInput_KeyPress('a');  // any other key is just typed
  EXPECT_TRUE(socket_->sent.empty());

  Type(w, u"こんにちは");
  const std::u16string line = u"（たろう）\u3000こんにちは";
  EXPECT_EQ(socket_->sent, std::vector<std::string>{Cp932(line)});
  EXPECT_EQ(w.LBItems(), std::vector<std::u16string>{line});
  EXPECT_EQ(w.TInput.get_text(), "");

  // The box's own Enter goes the same way.
  SetText(w.TInput, u"二行目");
  g_signal_emit_by_name(w.TInput.gobj(), "activate");
  EXPECT_EQ(socket_->sent.size(), 2u);
  EXPECT_EQ(w.LBItems().back(), u"（たろう）\u3000二行目");
  auto selection = w.LB.get_model();
  ASSERT_TRUE(selection);
  for (guint i = 0; i < w.LBModel()->get_n_items(); ++i) {
    EXPECT_FALSE(selection->is_selected(i)) << "appending never selects";
  }
}

TEST_F(ChatWindowTest, EachDatagramFromThePeerIsOneItem) {
  ChatWindow& w = Connected(false, u"peer.example");
  socket_->Deliver(std::string("\x82\xA0\r\nline2\r\n\tend\0!", 17), u"192.0.2.7");
  socket_->Deliver("", u"192.0.2.7");
  socket_->Deliver("from elsewhere", u"192.0.2.8");
  socket_->Deliver("from another port of the peer", u"192.0.2.7", 1002);
  socket_->Deliver("from another port of the peer", u"192.0.2.7", 40000);
  EXPECT_EQ(w.LBItems(),
            (std::vector<std::u16string>{std::u16string(u"あ\r\nline2\r\n\tend\0!", 16), u""}));
  // The list takes what arrived together once the main loop runs.
  ASSERT_TRUE(WaitFor([&] { return w.LBModel()->get_n_items() == 2u; }));
  // The list shows the whole text; a NUL as a visible symbol.
  EXPECT_EQ(w.LBModel()->get_string(0).raw(), "あ\r\nline2\r\n\tend\u2400!");
  // A row on screen is a label with that text.
  w.present();
  Gtk::Label* shown = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    shown = FindLabelWithText(w.LB, "あ\r\nline2\r\n\tend\u2400!");
    return shown != nullptr;
  }));
  EXPECT_EQ(shown->get_xalign(), 0.0f);
}

// However much the peer sends, LB keeps the newest 10,000 datagrams, one
// item each, the newest last.
TEST_F(ChatWindowTest, ListKeepsTheNewestTenThousandItems) {
  ChatWindow& w = Connected(false, u"peer.example");
  Type(w, u"own line, soon the oldest");
  for (int i = 1; i <= 20000; ++i) socket_->Deliver("item " + std::to_string(i), u"192.0.2.7");
  const std::vector<std::u16string> items = w.LBItems();
  ASSERT_EQ(items.size(), ChatWindow::kMaxItems);
  EXPECT_EQ(ChatWindow::kMaxItems, 10000u);
  EXPECT_EQ(items.front(), u"item 10001");
  EXPECT_EQ(items.back(), u"item 20000");
  ASSERT_TRUE(WaitFor([&] { return w.LBModel()->get_n_items() > 0; }));
  ASSERT_EQ(w.LBModel()->get_n_items(), 10000u);
  EXPECT_EQ(w.LBModel()->get_string(0).raw(), "item 10001");
  EXPECT_EQ(w.LBModel()->get_string(9999).raw(), "item 20000");
  // A line typed now is still listed, last, and the oldest goes.
  Type(w, u"mine");
  EXPECT_EQ(w.LBItems().back(), u"（たろう）\u3000mine");
  EXPECT_EQ(w.LBItems().front(), u"item 10002");
  ASSERT_TRUE(WaitFor([&] { return w.LBModel()->get_string(0).raw() == "item 10002"; }));
  EXPECT_EQ(w.LBModel()->get_n_items(), 10000u);
  EXPECT_EQ(w.LBModel()->get_string(9999).raw(), "（たろう）\u3000mine");
  // A burst shown on screen in pieces gives the same list.
  w.present();
  for (int i = 1; i <= 300; ++i) {
    socket_->Deliver("late " + std::to_string(i), u"192.0.2.7");
    if (i % 7 == 0) testing::Pump(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(WaitFor([&] { return w.LBModel()->get_string(9999).raw() == "late 300"; }));
  EXPECT_EQ(w.LBModel()->get_n_items(), 10000u);
  EXPECT_EQ(w.LBModel()->get_string(0).raw(), "item 10302");
  EXPECT_EQ(w.LBItems().front(), u"item 10302");
}

TEST_F(ChatWindowTest, ClearButtons) {
  ChatWindow& w = Connected(true);
  Type(w, u"one");
  socket_->Deliver("two", u"127.0.0.1");
  SetText(w.TInput, u"draft");
  Click(w.Command2);
  EXPECT_EQ(w.TInput.get_text(), "");
  EXPECT_EQ(w.LBItems().size(), 2u);
  SetText(w.TInput, u"draft");
  Click(w.Command1);
  EXPECT_TRUE(w.LBItems().empty());
  EXPECT_EQ(w.LBModel()->get_n_items(), 0u);
  EXPECT_EQ(w.TInput.get_text(), "draft");
}

TEST_F(ChatWindowTest, EndSendsTheLeaveNoticeWhateverFailsAndCloses) {
  ChatWindow& w = Connected(true);
  w.present();
  socket_->sent.clear();
  socket_->send_failures = {{Kind::kOther, 0, u"Network is unreachable"}};
  Click(w.CClose);
  EXPECT_EQ(socket_->send_calls, 6);
  EXPECT_EQ(socket_->sent,
            (std::vector<std::string>{Cp932(LeaveNotice(u"たろう", u"2001/01/20 9:05:07")),
                                      std::string(74, '-')}));
  EXPECT_FALSE(w.get_visible());
  EXPECT_EQ(w.SB.get_text(), "") << "end reports nothing";
}

// Ctrl+W ends the chat exactly as チャット終了 does.
TEST_F(ChatWindowTest, ControlWEndsTheChatAsTheEndButtonDoes) {
  // The key is one of the reader's accelerators, which its application
  // holds.
  auto app = Gtk::Application::create("io.github.mirune.Mirune.ChatKeysTests",
                                      Gio::Application::Flags::NON_UNIQUE);
  ASSERT_TRUE(app->register_application());
  SetAccels(*app);
  ChatWindow& w = Connected(true);
  app->add_window(w);
  w.present();
  socket_->sent.clear();
  ASSERT_TRUE(PressShortcut(w, "<Control>w"));
  EXPECT_EQ(socket_->sent,
            (std::vector<std::string>{std::string(74, '-'),
                                      Cp932(LeaveNotice(u"たろう", u"2001/01/20 9:05:07")),
                                      std::string(74, '-')}));
  EXPECT_FALSE(w.get_visible());
}

TEST_F(ChatWindowTest, EndWithoutConnectingSendsNothingAndCloses) {
  ChatWindow& w = Open();
  w.present();
  Click(w.CClose);
  EXPECT_TRUE(socket_->sent.empty());
  EXPECT_FALSE(w.get_visible());
}

TEST_F(ChatWindowTest, CloseBoxSendsNothing) {
  ChatWindow& w = Connected(true);
  w.present();
  socket_->sent.clear();
  w.close();
  EXPECT_FALSE(w.get_visible());
  EXPECT_TRUE(socket_->sent.empty());
}

TEST_F(ChatWindowTest, ConnectFailuresAreReportedAndMayBeRetried) {
  const struct {
    std::u16string host;
    std::optional<ChatError> bind_failure;
    std::u16string status;
  } cases[] = {
      {u"", std::nullopt, u"相手のIPアドレスを入力してから「接続」を押してください"},
      {u"nohost.invalid", std::nullopt,
       u"相手のアドレス「nohost.invalid」が見つかりません。IPアドレスを確かめて、もう一度「接続」"
       u"を押してください"},
      {u"127.0.0.1", ChatError{Kind::kAddressInUse, 1001, u""},
       u"ポート1001はほかのプログラムが使用中です。そちらを終えてから、もう一度「接続」を押して"
       u"ください"},
      {u"127.0.0.1", ChatError{Kind::kPermissionDenied, 1001, u""},
       u"ポート1001を使う権限がありません。端末で「sudo adduser $USER "
       u"mirune」を実行してログインし直すか、「sudo setcap cap_net_bind_service=+ep "
       u"/opt/mirune/mirune」を実行するか、すべての利用者に許すなら「sudo "
       u"sysctl net.ipv4.ip_unprivileged_port_start=1001」を実行してから、もう一度「接続」を押"
       u"してください"},
  };
  for (const auto& c : cases) {
    ChatWindow& w = Open();
    socket_->bind_failure = c.bind_failure;
    w.OSvr.set_active(true);
    SetText(w.THost, c.host);
    Click(w.CBind);
    EXPECT_EQ(StatusText(w), c.status);
    EXPECT_TRUE(socket_->sent.empty());
    EXPECT_TRUE(w.CBind.get_sensitive());
    EXPECT_FALSE(w.bound());

    // Put right, the same window connects.
    socket_->bind_failure.reset();
    SetText(w.THost, u"127.0.0.1");
    Click(w.CBind);
    EXPECT_TRUE(w.bound());
    EXPECT_EQ(socket_->sent.size(), 3u);
  }
}

TEST_F(ChatWindowTest, LineFailuresKeepTheLineAndTheWindowUsable) {
  ChatWindow& w = Open();
  Type(w, u"too early");
  EXPECT_EQ(StatusText(w), u"まだ接続していません。先に「接続」を押してください");
  EXPECT_EQ(socket_->send_calls, 0);
  EXPECT_EQ(w.TInput.get_text(), "too early");

  ChatWindow& c = Connected(true);
  socket_->sent.clear();
  const struct {
    std::u16string text;
    std::optional<ChatError> socket_failure;
    std::u16string status;
  } cases[] = {
      // The box holds at most 65535 bytes of UTF-8, so only a line of
      // (mostly) one-byte characters outgrows a datagram.
      {std::u16string(65500, u'x'), std::nullopt,
       u"メッセージが長すぎて送れません（一度に送れるのは65507バイトまでです）"},
      {u"caf\u00E9", std::nullopt, u"送れない文字「\u00E9」が含まれています。何も送っていません"},
      {u"short", ChatError{Kind::kMessageTooLarge, 0, u""},
       u"メッセージが長すぎて送れません（一度に送れるのは65507バイトまでです）"},
      {u"short", ChatError{Kind::kOther, 0, u"Network is unreachable"},
       u"通信エラー：Network is unreachable"},
  };
  for (const auto& k : cases) {
    if (k.socket_failure) socket_->send_failures = {*k.socket_failure};
    Type(c, k.text);
    EXPECT_EQ(StatusText(c), k.status);
    EXPECT_TRUE(socket_->sent.empty());
    EXPECT_TRUE(c.LBItems().empty());
    EXPECT_TRUE(GetText(c.TInput) == k.text);
  }
  Type(c, u"ok");
  EXPECT_EQ(socket_->sent.size(), 1u);
}

TEST_F(ChatWindowTest, SocketErrorGoesToTheStatusBarOnly) {
  ChatWindow& w = Connected(true);
  Type(w, u"kept");
  socket_->ReportError({Kind::kOther, 0, u"Connection refused"});
  EXPECT_EQ(StatusText(w), u"通信エラー：Connection refused");
  EXPECT_EQ(w.LBItems().size(), 1u);
  EXPECT_TRUE(w.bound());
}

// The peer's name is looked up without blocking: meanwhile the window
// stays usable, 接続 waits, and nothing is bound or sent; the answer then
// connects or is reported as ever.
TEST_F(ChatWindowTest, ConnectWaitsForTheNameLookupWithoutHoldingTheWindow) {
  const struct {
    std::u16string host;
    bool resolves;
  } cases[] = {{u"peer.example", true}, {u"nowhere.example", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.host));
    ChatWindow& w = Open();
    socket_->hold_lookup = true;
    SetText(w.THost, c.host);
    Click(w.CBind);
    EXPECT_TRUE(w.looking_up());
    EXPECT_FALSE(w.CBind.get_sensitive());
    EXPECT_EQ(socket_->bind_calls, 0);
    Click(w.CBind);  // a second press while the lookup waits does nothing
    EXPECT_EQ(socket_->lookups, 1);
    SetText(w.TInput, u"書きかけ");  // the window still takes typing
    EXPECT_EQ(GetText(w.TInput), u"書きかけ");

    ASSERT_TRUE(socket_->CompleteLookup());
    EXPECT_FALSE(w.looking_up());
    EXPECT_EQ(w.bound(), c.resolves);
    EXPECT_EQ(w.CBind.get_sensitive(), !c.resolves);
    EXPECT_EQ(socket_->sent.size(), c.resolves ? 3u : 0u);
    EXPECT_EQ(StatusText(w).empty(), c.resolves);
  }
}

// At the desktop's text DPI the window and every place grow by DPI / 96,
// whether the window opens at that DPI or the DPI changes while it is
// open, and no shown control grows past its place.
class ChatTextSizeTest : public ChatWindowTest, public ::testing::WithParamInterface<int> {
 protected:
  void ExpectLaidOutAt(ChatWindow& w, int dpi) {
    using testing::Px;
    ASSERT_TRUE(WaitFor([&] { return w.get_width() == Px(7560, dpi); }));
    testing::Pump(std::chrono::milliseconds(200));
    // The status bar, the lowest control, rounds its top and its height on
    // its own: it may end a pixel below the client area's rounded height.
    EXPECT_NEAR(w.get_height(), Px(7200, dpi), 1);
    const struct {
      Gtk::Widget& widget;
      int left, top, width, height;
    } places[] = {
        {w.THost, 2400, 90, 1920, 375},
        {w.CBind, 4740, 90, 1020, 375},
        {*w.LB.get_parent(), 120, 1140, 7320, 3420},  // the list's scrolled window
        {w.TInput, 120, 5460, 7320, 375},
        {w.CClose, 5880, 5940, 1560, 375},
        {w.SB, 0, 6390, 7560, 810},
    };
    for (const auto& p : places) {
      SCOPED_TRACE(p.widget.get_name().raw());
      EXPECT_EQ(testing::FixedPosition(p.widget), std::make_pair(Px(p.left, dpi), Px(p.top, dpi)));
      int width = 0, height = 0;
      p.widget.get_size_request(width, height);
      EXPECT_EQ(width, Px(p.width, dpi));
      EXPECT_EQ(height, Px(p.height, dpi));
    }
    Gtk::Widget* fixed = w.get_child();
    ASSERT_NE(fixed, nullptr);
    EXPECT_GE(testing::ExpectWithinPlaces(*fixed, *fixed), 12);
    EXPECT_NEAR(testing::FontPx(w.TInput), 0.9 * testing::DesktopFontPoints() * dpi / 72.0, 0.5);
  }
};

TEST_P(ChatTextSizeTest, OpensLaidOutForTheDesktopsDpi) {
  testing::DesktopDpi desktop(GetParam());
  ChatWindow& w = Open();
  w.present();
  ExpectLaidOutAt(w, GetParam());
}

TEST_P(ChatTextSizeTest, ChangeOfTheDpiLaysTheOpenWindowOutAgain) {
  testing::DesktopDpi desktop(96);
  ChatWindow& w = Open();
  w.present();
  ExpectLaidOutAt(w, 96);
  desktop.Set(GetParam());
  ExpectLaidOutAt(w, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Dpi, ChatTextSizeTest, ::testing::Values(96, 120, 144));

}  // namespace
}  // namespace mirune
