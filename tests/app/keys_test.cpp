// SPDX-License-Identifier: GPL-3.0-or-later
// The keys of the main window and its settings dialog: each key runs the
// handler of its button.
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/gtk_text.h"
#include "tests/app/app_fixture.h"
#include "tests/fakes/find_widget.h"
#include "tests/fakes/gtk_test_util.h"
#include "tests/fakes/poster.h"

namespace mirune::testing {
namespace {

class KeysTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    WriteStandardSettings();
    CreateReadLog();
    // The keys are the application's accelerators.
    app_ = Gtk::Application::create("io.github.mirune.Mirune.KeysTests",
                                    Gio::Application::Flags::NON_UNIQUE);
    ASSERT_TRUE(app_->register_application());
    Start();
    app_->add_window(*window_);
    // History in both panes, so that back and forward go through twice.
    for (const char16_t* n : {u"1", u"2", u"3"}) {
      WB1().Navigate(u"http://bbs.test/hikoshima/20002" + std::u16string(n) + u"_30.html");
      WB2().Navigate(u"/app/comment" + std::u16string(n) + u".htm");
    }
  }
};

struct KeyCase {
  const char* keys;
  const char* button;
  std::function<int(FakePane&)> count;  // what the handler asks of a pane
};

TEST_F(KeysTest, EachKeyRunsItsButtonsHandler) {
  const KeyCase cases[] = {
      {"<Alt>Left", "commandBack", [](FakePane& p) { return p.back_calls; }},
      {"<Alt>Right", "commandForward", [](FakePane& p) { return p.forward_calls; }},
      {"F5", "commandUpdate", [](FakePane& p) { return p.refresh_calls; }},
      {"<Control>r", "commandUpdate", [](FakePane& p) { return p.refresh_calls; }},
      {"Escape", "commandStop", [](FakePane& p) { return p.stop_calls; }},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.keys);
    const int wb1 = c.count(WB1()), wb2 = c.count(WB2());
    ASSERT_TRUE(PressShortcut(*window_, c.keys));
    EXPECT_EQ(c.count(WB1()), wb1 + 1);
    EXPECT_EQ(c.count(WB2()), wb2 + 1);
    Click(window_->button(c.button));
    EXPECT_EQ(c.count(WB1()), wb1 + 2);
    EXPECT_EQ(c.count(WB2()), wb2 + 2);
  }
}

TEST_F(KeysTest, BackKeyBlanksTheThreadBoxesAsTheButtonDoes) {
  SetText(*window_->controls().textMSGNo, u"200021");
  ASSERT_TRUE(PressShortcut(*window_, "<Alt>Left"));
  EXPECT_EQ(GetText(*window_->controls().textMSGNo), u" ");
  EXPECT_EQ(WB1().LocationURL(), u"http://bbs.test/hikoshima/200022_30.html");
}

TEST_F(KeysTest, UnboundKeyDoesNothing) {
  EXPECT_FALSE(PressShortcut(*window_, "<Control>n"));
  EXPECT_EQ(WB1().refresh_calls + WB1().stop_calls + WB1().back_calls, 0);
}

TEST_F(KeysTest, ControlQEndsLikeTheEndButtonAndSavesTheSettings) {
  testing::SetPosterField(window_->state(), &PosterFields::handle, u"taro");
  window_->present();
  ASSERT_EQ(app_->get_windows().size(), 1u);
  ASSERT_TRUE(PressShortcut(*window_, "<Control>q"));
  EXPECT_EQ(ReadBytes("mirune.ini"),
            "taro\r\npw\r\ntaro@example.jp\r\nhttp://taro.test/\r\n2001/01/20 9:05:03\r\n");
  struct stat st {};
  ASSERT_EQ(stat(path("mirune.ini").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // The window is closed and has left the application, which then ends.
  EXPECT_FALSE(window_->get_visible());
  EXPECT_TRUE(app_->get_windows().empty());
}

class SettingsKeysTest : public KeysTest {
 protected:
  SettingsDialog& OpenDialog() {
    Click(window_->button("cmdOpenSettei"));
    SettingsDialog* d = window_->settings().dialog();
    EXPECT_NE(d, nullptr);
    return *d;
  }
};

TEST_F(SettingsKeysTest, DialogBelongsToTheMainWindow) {
  SettingsDialog& d = OpenDialog();
  EXPECT_EQ(d.get_transient_for(), window_.get());
  EXPECT_FALSE(d.get_modal());
}

TEST_F(SettingsKeysTest, EscapeAndControlWCloseWithoutSaving) {
  for (const char* keys : {"Escape", "<Control>w"}) {
    SCOPED_TRACE(keys);
    const std::string before = ReadBytes("mirune.ini");
    SettingsDialog& d = OpenDialog();
    auto* name = Find<Gtk::Entry>(d, "txtName");
    ASSERT_NE(name, nullptr);
    name->set_text("changed");
    ASSERT_TRUE(PressShortcut(d, keys));
    EXPECT_FALSE(d.get_visible());
    EXPECT_EQ(window_->settings().dialog(), nullptr);
    EXPECT_EQ(ReadBytes("mirune.ini"), before);
  }
}

// Enter in any box of the dialog saves and closes, as 保存して閉じる does.
TEST_F(SettingsKeysTest, EnterInABoxSavesAsTheSaveButtonDoes) {
  for (const char* box : {"txtName", "txtPWD", "txtMail", "txtURL"}) {
    SCOPED_TRACE(box);
    SettingsDialog& d = OpenDialog();
    auto* name = Find<Gtk::Entry>(d, "txtName");
    ASSERT_NE(name, nullptr);
    name->set_text(std::string("saved by ") + box);
    auto* field = Find<Gtk::Widget>(d, box);
    ASSERT_NE(field, nullptr);
    // The key's effect in the box: its "activate" (the inner text of an
    // entry emits it for Enter).
    Gtk::Widget* typed = field;
    for (Gtk::Widget* c = field->get_first_child(); c; c = c->get_next_sibling()) {
      if (GTK_IS_TEXT(c->gobj())) typed = c;
    }
    g_signal_emit_by_name(typed->gobj(), "activate");
    // The default button shows itself pressed for a moment, then clicks.
    EXPECT_TRUE(WaitFor([&] { return !d.get_visible(); }, std::chrono::seconds(2)));
    EXPECT_EQ(ReadBytes("mirune.ini").substr(0, 9 + std::string(box).size() + 2),
              std::string("saved by ") + box + "\r\n");
  }
}

// Every button of the window runs its command through an action: of the
// window's group "win", or the application's "end", which exists once.
TEST_F(KeysTest, EveryButtonIsBoundToAnActionAndEndExistsOnce) {
  std::vector<Gtk::Button*> buttons;
  std::function<void(Gtk::Widget&)> walk = [&](Gtk::Widget& w) {
    if (auto* b = dynamic_cast<Gtk::Button*>(&w)) buttons.push_back(b);
    for (Gtk::Widget* c = w.get_first_child(); c; c = c->get_next_sibling()) walk(*c);
  };
  walk(window_->fixed());
  // The window's own buttons and every part's, the radio panel's too.
  for (const char* name : {"commandBack", "cmdRoomHofu", "cmdList", "cmdCopyUrl", "cmdOpenSettei",
                           "commandChat", "cmdRadio1", "cmdradioClose", "cmdPost"}) {
    EXPECT_NE(std::find_if(buttons.begin(), buttons.end(),
                           [&](Gtk::Button* b) { return b->get_name() == name; }),
              buttons.end())
        << name;
  }
  const auto& actions = window_->controls().actions;
  for (Gtk::Button* b : buttons) {
    const std::string action = b->get_action_name();
    SCOPED_TRACE(b->get_name() + " " + action);
    if (action == "app.end") {
      EXPECT_TRUE(app_->has_action("end"));
    } else {
      ASSERT_EQ(action.rfind("win.", 0), 0u);
      EXPECT_TRUE(actions->has_action(action.substr(4)));
    }
  }
  EXPECT_EQ(window_->button("commandEnd").get_action_name(), "app.end");
  EXPECT_FALSE(actions->has_action("end"));
}

}  // namespace
}  // namespace mirune::testing
