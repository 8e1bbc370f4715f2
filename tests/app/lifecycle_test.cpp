// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up, activation and closing of the main window.
#include <gtkmm/application.h>
#include <sys/stat.h>

#include "app/local_ip.h"
#include "app/renderer.h"
#include "common/file_write.h"
#include "common/utf.h"
#include "core/config_defaults.h"
#include "core/gtk_text.h"
#include "settings/settings_file.h"
#include "tests/app/app_fixture.h"
#include "tests/fakes/gtk_test_util.h"
#include "tests/fakes/poster.h"

namespace mirune::testing {
namespace {

using LifecycleTest = AppTest;

TEST_F(LifecycleTest, StartUpWithSettingsAndReadLog) {
  WriteStandardSettings();
  CreateReadLog();
  MainWindow& w = Start();
  MainState& s = w.state();
  EXPECT_EQ(s.Path_Name, app_dir());
  EXPECT_EQ(s.poster->fields().handle, u"太郎");
  EXPECT_EQ(s.poster->fields().pass, u"pw");
  EXPECT_EQ(s.poster->fields().mail, u"taro@example.jp");
  EXPECT_EQ(s.poster->fields().homepage, u"http://taro.test/");
  EXPECT_EQ(s.last_access, LastAccess::FromText(u"2001/01/10 21:05:33"));
  ASSERT_NE(w.controls().textLast_Access, nullptr);
  EXPECT_EQ(GetText(*w.controls().textLast_Access), u"2001/01/10 21:05:33");
  EXPECT_EQ(WB1().navigations, std::vector<std::u16string>{u"file:///help/index.htm"});
  EXPECT_EQ(WB2().navigations, std::vector<std::u16string>{u"file:///help/index2.htm"});
  EXPECT_EQ(s.para0, u"hikoshima");
  EXPECT_EQ(s.para2, u"http://bbs.test/hikoshima/");
  EXPECT_TRUE(s.update);
  EXPECT_EQ(s.update_counter, 0);
  EXPECT_EQ(s.status, PageOrigin::kOther);
  EXPECT_TRUE(s.bbs_number.empty());
  EXPECT_EQ(GetText(*w.controls().textIP), FromUtf8(LocalIpv4()));
  EXPECT_EQ(w.get_title(), "みるね  Ver.2.3");
}

// Without the default room's read log the fallback puts the placeholders
// in; everything before the probe has been done, and the activation that
// follows at once brings the file's values back.
TEST_F(LifecycleTest, MissingReadLogRunsTheFallbackThenActivationRereads) {
  WriteStandardSettings();
  MainWindow& w = Start();
  MainState& s = w.state();
  EXPECT_EQ(s.poster->fields().handle, u"太郎");
  EXPECT_EQ(s.poster->fields().homepage, u"http://taro.test/");
  EXPECT_EQ(s.para0, u"hikoshima");
  EXPECT_TRUE(s.update);
  EXPECT_EQ(WB1().navigations.size(), 1u);
  EXPECT_EQ(WB2().navigations.size(), 1u);
  // The log folder is made at start-up; the read log itself is not.
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "log"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "log" / "hikoshima.log"));

  w.Form_Load();  // start-up alone, without the activation after it
  EXPECT_EQ(s.poster->fields().handle, kPlaceholderHandle);
  EXPECT_EQ(s.poster->fields().pass, kPlaceholderPass);
  EXPECT_EQ(s.poster->fields().mail, kPlaceholderMail);
  EXPECT_EQ(s.poster->fields().homepage, kPlaceholderHomepage);
  EXPECT_EQ(s.last_access, LastAccess::FromText(u"2001/01/10 21:05:33"));
}

// A first start (no settings file) completes start-up: the help page
// above, the first-run page below, the default room and the watch set up;
// the poster fields hold their placeholders and the last-access box the
// moment seven days before, so that リスト lists the last week.
TEST_F(LifecycleTest, FirstStartWithoutSettingsFileCompletesStartUp) {
  CreateReadLog();
  MainWindow& w = Start();
  MainState& s = w.state();
  EXPECT_EQ(s.poster->fields(), PlaceholderFields());
  EXPECT_EQ(GetText(*w.controls().textLast_Access), u"2001/01/13 9:05:03");
  EXPECT_EQ(s.last_access, LastAccess::FromText(u"2001/01/13 9:05:03"));
  EXPECT_EQ(WB1().navigations, std::vector<std::u16string>{u"file:///help/index.htm"});
  EXPECT_EQ(WB2().navigations, std::vector<std::u16string>{u"file:///help/firstrun.htm"});
  EXPECT_EQ(s.para0, u"hikoshima");
  EXPECT_EQ(s.para2, u"http://bbs.test/hikoshima/");
  EXPECT_TRUE(s.update);
  EXPECT_EQ(s.Path_Name, app_dir());
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "log"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "mirune.ini"));  // written at the close
}

// A settings file of fewer than five lines: the fields it holds, the
// placeholders for the rest, and start-up done all the same; the lower pane
// shows the ordinary page.
TEST_F(LifecycleTest, ShortSettingsFileStillCompletesStartUp) {
  CreateReadLog();
  ASSERT_TRUE(WriteFileAtomic(path("mirune.ini"), "taro\r\npw\r\n", FileMode::kOwnerOnly));
  MainWindow& w = Start();
  MainState& s = w.state();
  EXPECT_EQ(s.poster->fields().handle, u"taro");
  EXPECT_EQ(s.poster->fields().pass, u"pw");
  EXPECT_EQ(s.poster->fields().mail, kPlaceholderMail);
  EXPECT_EQ(GetText(*w.controls().textLast_Access), u"");
  EXPECT_EQ(WB2().navigations, std::vector<std::u16string>{u"file:///help/index2.htm"});
  EXPECT_EQ(s.para0, u"hikoshima");
  EXPECT_TRUE(s.update);
}

TEST_F(LifecycleTest, ActivationRereadsThePosterFieldsButNotTheLastAccess) {
  WriteStandardSettings();
  CreateReadLog();
  MainWindow& w = Start();
  ASSERT_NE(w.controls().textLast_Access, nullptr);
  SetText(*w.controls().textLast_Access, u"2000/12/31 8:00:00");
  EXPECT_EQ(w.state().last_access, LastAccess::FromText(u"2000/12/31 8:00:00"));

  WriteSettings({u"花子", u"", u"hana@example.jp", u"", u"2001/01/11 7:00:00"});
  w.Form_Activate();
  EXPECT_EQ(w.state().poster->fields().handle, u"花子");
  EXPECT_EQ(w.state().poster->fields().pass, u"");
  EXPECT_EQ(w.state().poster->fields().mail, u"hana@example.jp");
  // The box's correction stays in force: what the box shows is what リスト
  // uses, until the close stores the new time.
  EXPECT_EQ(w.state().last_access, LastAccess::FromText(u"2000/12/31 8:00:00"));
  EXPECT_EQ(GetText(*w.controls().textLast_Access), u"2000/12/31 8:00:00");

  // A file that has gone leaves the fields as they were.
  std::filesystem::remove(path("mirune.ini"));
  w.Form_Activate();
  EXPECT_EQ(w.state().poster->fields().handle, u"花子");
}

// Coming back to the main window from another window of the reader (here:
// that window leaves the application, as a closed dialog does) runs the
// activation; the main window becoming active at start-up does not run it
// a second time.
TEST_F(LifecycleTest, ReturnFromAnotherWindowOfTheApplicationActivates) {
  app_ = Gtk::Application::create("org.example.mirune.test", Gio::Application::Flags::NON_UNIQUE);
  ASSERT_TRUE(app_->register_application());
  WriteStandardSettings();
  CreateReadLog();
  MainWindow& w = Start();
  app_->add_window(w);
  EXPECT_EQ(app_->get_active_window(), &w);

  Gtk::Window dialog;
  app_->add_window(dialog);
  ASSERT_EQ(app_->get_active_window(), &dialog);
  WriteSettings({u"次郎", u"x", u"", u"", u"2001/01/12 6:00:00"});
  EXPECT_EQ(w.state().poster->fields().handle, u"太郎");
  app_->remove_window(dialog);
  EXPECT_EQ(app_->get_active_window(), &w);
  EXPECT_EQ(w.state().poster->fields().handle, u"次郎");
  EXPECT_EQ(w.state().last_access, LastAccess::FromText(u"2001/01/10 21:05:33"));
  app_->remove_window(w);
}

// The build's addresses: each numbered button's playlist carries its own
// digit wherever the configured pattern says "{digit}"; an empty home base
// means the help pages next to the executable.
TEST(DefaultAddressesTest, PlaylistDigitsAndTheBundledHelpPages) {
  const Addresses a = DefaultAddresses("/opt/mirune/");
  const std::string pattern = MIRUNE_DEFAULT_STATION_PLAYLIST_URL;
  for (int d = 0; d < 10; ++d) {
    std::string expected;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
      if (pattern.compare(i, 7, "{digit}") == 0) {
        expected += static_cast<char>('0' + d);
        i += 6;
      } else {
        expected += pattern[i];
      }
    }
    EXPECT_EQ(ToUtf8(a.StationPlaylistUrl[d]), expected) << d;
  }
  if (std::string(MIRUNE_DEFAULT_HOME_BASE_URL).empty()) {
    EXPECT_EQ(a.HomeBaseUrl, u"file:///opt/mirune/help/");
  }
}

struct CloseCase {
  const char* name;
  void (*close)(MainWindow&);
};

TEST_F(LifecycleTest, ClosingWritesThePosterFieldsAndTheClosingTime) {
  const CloseCase cases[] = {
      {"close box", [](MainWindow& w) { w.close(); }},
      {"End button", [](MainWindow& w) { Click(w.button("commandEnd")); }},
  };
  for (const CloseCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteStandardSettings();
    CreateReadLog();
    MainWindow& w = Start();
    testing::SetPosterField(w.state(), &PosterFields::handle, u"taro");
    testing::SetPosterField(w.state(), &PosterFields::pass, u"");
    testing::SetPosterField(w.state(), &PosterFields::mail, u"");
    testing::SetPosterField(w.state(), &PosterFields::homepage, u"");
    w.present();
    bool destroyed = false;
    w.signal_destroy().connect([&] { destroyed = true; });
    c.close(w);
    EXPECT_EQ(ReadBytes("mirune.ini"), "taro\r\n\r\n\r\n\r\n2001/01/20 9:05:03\r\n");
    struct stat st {};
    ASSERT_EQ(stat(path("mirune.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(w.state().last_access.kind(), LastAccess::Kind::kDateTime);
    EXPECT_TRUE(destroyed);
    window_.reset();
  }
}

// A settings file holding bytes CP932 cannot decode (written by another
// editor) is still saved on closing: the untouched lines keep their bytes,
// and line 5 takes the closing time.
TEST_F(LifecycleTest, ClosingSavesAFileWithUndecodableBytes) {
  const CloseCase cases[] = {
      {"close box", [](MainWindow& w) { w.close(); }},
      {"End button", [](MainWindow& w) { Click(w.button("commandEnd")); }},
  };
  const std::string kept = "\xE5\xA4\xAA\xE9\x83\x8E\r\npw\x80\r\nm@x\r\nhttp://h/\r\n";
  for (const CloseCase& c : cases) {
    SCOPED_TRACE(c.name);
    { std::ofstream(path("mirune.ini"), std::ios::binary) << kept << "2001/1/5 9:00:00\r\n"; }
    CreateReadLog();
    MainWindow& w = Start();
    w.present();
    c.close(w);
    EXPECT_EQ(ReadBytes("mirune.ini"), kept + "2001/01/20 9:05:03\r\n");
    window_.reset();
  }
}

// Start-up removes what an interrupted write left beside the reader's own
// files, and nothing else.
TEST_F(LifecycleTest, StartUpRemovesTheLeftoversOfInterruptedWrites) {
  WriteStandardSettings();
  CreateReadLog();
  const char* leftovers[] = {"mirune.ini.tmpA1b2C3",     "comment.htm.tmpzzzzzz",
                             "wb1.htm.tmp0aZ9bY",        "log/hikoshima.log.tmpQwErTy",
                             "log/update.log.tmp123456", "log/mono.log.tmpabcdef"};
  const char* kept[] = {"wb1.htm.tmp", "notes.htm.tmpA1b2C3",     "wb1.htm.tmpA1b2C",
                        "x.tmp",       "log/other.log.tmpA1b2C3", "log/mono.log.tmpabcdefg"};
  for (const char* n : leftovers) std::ofstream(path(n), std::ios::binary) << "half";
  for (const char* n : kept) std::ofstream(path(n), std::ios::binary) << "mine";
  Start();
  for (const char* n : leftovers) EXPECT_FALSE(std::filesystem::exists(path(n))) << n;
  for (const char* n : kept) EXPECT_EQ(ReadBytes(n), "mine") << n;
}

// The cairo renderer unless the user chose one.
TEST(RendererTest, CairoUnlessTheUserChoseARenderer) {
  const char* saved = g_getenv("GSK_RENDERER");
  const std::string before = saved ? saved : "";
  struct Case {
    const char* chosen;  // nullptr: unset
    std::string used;
  };
  for (const Case& c : {Case{nullptr, "cairo"}, Case{"gl", "gl"}, Case{"vulkan", "vulkan"}}) {
    if (c.chosen) {
      g_setenv("GSK_RENDERER", c.chosen, TRUE);
    } else {
      g_unsetenv("GSK_RENDERER");
    }
    PreferCairoRenderer();
    EXPECT_STREQ(g_getenv("GSK_RENDERER"), c.used.c_str()) << (c.chosen ? c.chosen : "unset");
  }
  if (saved) {
    g_setenv("GSK_RENDERER", before.c_str(), TRUE);
  } else {
    g_unsetenv("GSK_RENDERER");
  }
}

}  // namespace
}  // namespace mirune::testing
