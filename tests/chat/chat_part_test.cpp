// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's chat button and the life of the chat window it opens.
#include "chat/chat_part.h"

#include <gtest/gtest.h>

#include "settings/settings_file.h"
#include "tests/chat/fake_datagram_socket.h"
#include "tests/fakes/gtk_test_util.h"
#include "tests/fakes/main_fixture.h"

namespace mirune {
namespace {

using testing::Click;

// Each test gets a ChatPart built on the main fixture's fixed container, with a fake clock and a
// socket factory that counts every socket it makes. Each new chat window takes one socket, so the
// count tells a fresh window from one that was only brought forward.
class ChatPartTest : public ::testing::Test {
 protected:
  ChatPartTest() {
    part_.SetSocketFactory([this] {
      ++sockets_made_;
      return std::make_unique<testing::FakeDatagramSocket>();
    });
    part_.SetClock(std::make_shared<testing::FakeClock>());
    part_.Build(main_.fixed);
  }
  // The destructor body runs before part_ and main_ are destroyed, so a window still open at the
  // end is closed while both still exist.
  ~ChatPartTest() override {
    if (ChatWindow* w = part_.formChat()) w->close();
  }
  // Only the first field, the poster name, matters here. The window reads it when it opens, not
  // later.
  void SavePosterName(const std::u16string& name) {
    main_.state.poster->Set({name, u"", u"", u""});
  }

  // Declared before part_, because members are built in declaration order and part_ needs
  // main_.context().
  testing::MainFixture main_{"chatpart"};
  ChatPart part_{main_.context(), {}};
  int sockets_made_ = 0;
};

TEST_F(ChatPartTest, ButtonSitsInTheRightHandColumn) {
  EXPECT_EQ(part_.commandChat.get_label(), "みるねチャット");
  EXPECT_EQ(part_.commandChat.get_name(), "commandChat");
  double x = 0, y = 0;
  // The button's position is measured relative to the main window's fixed container.
  testing::ChildPosition(GTK_WIDGET(main_.fixed.gobj()), GTK_WIDGET(part_.commandChat.gobj()), x,
                         y);
  EXPECT_EQ(x, 800);  // 12000 twips
  EXPECT_EQ(y, 360);  // 5400 twips
  int w = 0, h = 0;
  part_.commandChat.get_size_request(w, h);
  EXPECT_EQ(w, 89);
  EXPECT_EQ(h, 25);
}

TEST_F(ChatPartTest, OneWindowAtATimeLoadedAnewAfterClosing) {
  SavePosterName(u"たろう");
  Click(part_.commandChat);
  ChatWindow* first = part_.formChat();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->get_visible());
  EXPECT_FALSE(first->get_modal());
  EXPECT_EQ(first->get_transient_for(), nullptr);
  EXPECT_EQ(first->handle(), u"たろう");

  // While it is open the button only brings it forward.
  SavePosterName(u"はなこ");
  // The button is clicked again after the name changed. The same window stays, no new socket is
  // made, and it keeps the old name.
  Click(part_.commandChat);
  EXPECT_EQ(part_.formChat(), first);
  EXPECT_EQ(sockets_made_, 1);
  EXPECT_EQ(first->handle(), u"たろう");

  // The role is set before closing, so the next window can be shown to start with the option
  // cleared.
  first->OSvr.set_active(true);
  first->close();
  EXPECT_EQ(part_.formChat(), nullptr);

  Click(part_.commandChat);
  ChatWindow* second = part_.formChat();
  ASSERT_NE(second, nullptr);
  // A fresh window loads with a new socket, the current name and empty controls.
  EXPECT_EQ(sockets_made_, 2);
  EXPECT_EQ(second->handle(), u"はなこ");
  EXPECT_FALSE(second->OSvr.get_active());
  EXPECT_TRUE(second->CBind.get_sensitive());
  EXPECT_TRUE(second->LBItems().empty());
}

// A closed window is deleted after the close has returned: every handler
// of the hide signal (here one connected after the part's) still finds it.
TEST_F(ChatPartTest, AClosedWindowIsDeletedOnlyAfterItsCloseHasReturned) {
  Click(part_.commandChat);
  ChatWindow* window = part_.formChat();
  ASSERT_NE(window, nullptr);
  bool gone = false;
  // The weak reference sets `gone` when the GObject is finalized.
  g_object_weak_ref(
      G_OBJECT(window->gobj()), [](gpointer flag, GObject*) { *static_cast<bool*>(flag) = true; },
      &gone);
  bool alive_in_hide = false;
  // Connected after the part's own handler, so it runs later and checks that the window has not
  // been finalized yet.
  window->signal_hide().connect([&] { alive_in_hide = !gone && window->get_name() == "formChat"; });
  Click(window->CClose);
  EXPECT_TRUE(alive_in_hide);
  EXPECT_FALSE(gone);
  // The part forgets the window at once, but the object is freed only later, from the main loop.
  EXPECT_EQ(part_.formChat(), nullptr);
  EXPECT_TRUE(testing::WaitFor([&] { return gone; }));
}

TEST_F(ChatPartTest, ChatWindowOutlivesTheMainWindowsPart) {
  auto part = std::make_unique<ChatPart>(main_.context(), std::string());
  part->SetSocketFactory([] { return std::make_unique<testing::FakeDatagramSocket>(); });
  // The click handler is called directly, because this part was never built into a container.
  part->commandChat_Click();
  ChatWindow* window = part->formChat();
  ASSERT_NE(window, nullptr);
  // Destroying the part must leave the open window alive and visible.
  part.reset();
  EXPECT_TRUE(window->get_visible());
  Click(window->CClose);  // closes and lets the window go without the part
}

}  // namespace
}  // namespace mirune
