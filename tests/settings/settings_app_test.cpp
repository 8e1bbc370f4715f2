// SPDX-License-Identifier: GPL-3.0-or-later
// The settings dialog beside a main window in one application: the main
// window takes a save at its next activation.
#include <gtest/gtest.h>
#include <gtkmm/application.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>

#include <algorithm>

#include "common/utf.h"
#include "core/gtk_text.h"
#include "tests/app/app_fixture.h"
#include "tests/fakes/find_widget.h"
#include "tests/fakes/gtk_test_util.h"

namespace mirune::testing {
namespace {

class SettingsInAppTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    app_ = Gtk::Application::create("org.example.mirune.settings.test",
                                    Gio::Application::Flags::NON_UNIQUE);
    ASSERT_TRUE(app_->register_application());
    WriteStandardSettings();
    CreateReadLog();
  }
  bool InApp(const Gtk::Window* w) {
    auto windows = app_->get_windows();
    return std::find(windows.begin(), windows.end(), w) != windows.end();
  }
};

TEST_F(SettingsInAppTest, MainWindowTakesTheSavedNameAtItsNextActivation) {
  MainWindow& w = Start();
  app_->add_window(w);
  Click(w.button("cmdOpenSettei"));
  SettingsDialog* d = w.settings().dialog();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(InApp(d));
  EXPECT_EQ(app_->get_active_window(), d);
  EXPECT_EQ(w.settings().dialog(), d);

  Find<Gtk::Entry>(*d, "txtName")->set_text("花子");
  EXPECT_EQ(w.state().poster->fields().handle, u"太郎");
  Click(*Find<Gtk::Button>(*d, "cmdSetteiClose"));
  EXPECT_FALSE(InApp(d));
  EXPECT_EQ(app_->get_active_window(), &w);
  EXPECT_EQ(w.state().poster->fields().handle, u"花子");
  EXPECT_EQ(w.state().poster->fields().mail, u"taro@example.jp");
  EXPECT_EQ(w.state().last_access, LastAccess::FromText(u"2001/01/10 21:05:33"));
  app_->remove_window(w);
}

TEST_F(SettingsInAppTest, DialogKeepsTheProgramAliveAfterTheMainWindowCloses) {
  MainWindow& w = Start();
  app_->add_window(w);
  Click(w.button("cmdOpenSettei"));
  SettingsDialog* d = w.settings().dialog();
  ASSERT_NE(d, nullptr);
  bool destroyed = false;
  d->signal_destroy().connect([&] { destroyed = true; });
  w.present();
  Pump();
  Click(w.button("commandEnd"));  // 終了 writes the closing time into line 5
  window_.reset();
  Pump();
  ASSERT_FALSE(destroyed);
  EXPECT_TRUE(InApp(d));
  EXPECT_EQ(ReadBytes("mirune.ini").substr(ReadBytes("mirune.ini").size() - 20),
            "2001/01/20 9:05:03\r\n");
  // The dialog's save writes its four fields and keeps line 5 as the file
  // holds it now: End's time, not the date the dialog saw when it opened.
  Find<Gtk::Entry>(*d, "txtMail")->set_text("hana@example.jp");
  Click(*Find<Gtk::Button>(*d, "cmdSetteiClose"));
  EXPECT_FALSE(InApp(d));
  EXPECT_EQ(ReadBytes("mirune.ini"), EncodeCp932(u"太郎").bytes +
                                         "\r\npw\r\nhana@example.jp\r\nhttp://taro.test/\r\n" +
                                         "2001/01/20 9:05:03\r\n");
}

// A corrected last-access date stays in force across a visit to 設定 (saved
// or not): the next リスト asks from the date the box shows.
TEST_F(SettingsInAppTest, EditedLastAccessSurvivesTheSettingsDialog) {
  MainWindow& w = Start();
  app_->add_window(w);
  for (const char* button : {"cmdSetteiClose", "Command1"}) {
    SCOPED_TRACE(button);
    SetText(*w.controls().textLast_Access, u"2000/12/31 8:00:00");
    Click(w.button("cmdOpenSettei"));
    SettingsDialog* d = w.settings().dialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(app_->get_active_window(), d);
    Click(*Find<Gtk::Button>(*d, button));
    EXPECT_EQ(app_->get_active_window(), &w);  // the activation has run
    EXPECT_EQ(GetText(*w.controls().textLast_Access), u"2000/12/31 8:00:00");
    EXPECT_EQ(w.state().last_access, LastAccess::FromText(u"2000/12/31 8:00:00"));

    fetch_.requests.clear();
    Click(w.button("cmdList"));
    ASSERT_FALSE(fetch_.requests.empty());
    const std::u16string query = fetch_.requests.front();
    EXPECT_NE(query.find(u"&by=2000&bm=12&bd=31&"), std::u16string::npos) << ToUtf8(query);
    w.listing().StopList();
    Pump();
  }
  app_->remove_window(w);
}

}  // namespace
}  // namespace mirune::testing
