// SPDX-License-Identifier: GPL-3.0-or-later
// A first start without a settings file, in a real window against the demo
// BBS: both panes show pages, the last-access box holds the moment a week
// before, リスト lists, and a BBS that answers with its date error shows that
// answer while textURL says the list could not be made.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/main_window.h"
#include "common/cp932.h"
#include "common/file_write.h"
#include "common/text_lines.h"
#include "common/utf.h"
#include "core/config.h"
#include "core/gtk_text.h"
#include "tests/e2e_support/demo_bbs_process.h"
#include "tests/e2e_support/screenshot.h"
#include "tests/fakes/fakes.h"
#include "tests/fakes/gtk_test_util.h"

namespace mirune::testing {
namespace {

constexpr char16_t kPrompt[] = u"表示したいスレッドをクリックしてください。";

std::u16string HelpPage(const std::string& name) {
  return FileUri(std::string(MIRUNE_HELP_DIR) + name);
}

DateTime ParseClock(const std::string& text) {
  DateTime t;
  std::sscanf(text.c_str(), "%d/%d/%d %d:%d:%d", &t.year, &t.month, &t.day, &t.hour, &t.minute,
              &t.second);
  return t;
}

class FirstRunE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(bbs_.ok()) << bbs_.error();
    dir_ = std::filesystem::temp_directory_path() /
           ("mirune_firstrun_e2e_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    app_dir_ = dir_.string() + "/";
    clock_.now = ParseClock(bbs_.clock());
    Addresses addresses = DefaultAddresses(app_dir_);
    addresses.BbsBaseUrl = bbs_.base_url();
    addresses.HomeBaseUrl = FileUri(MIRUNE_HELP_DIR);
    MainWindowOptions o;
    o.app_dir = dir_.string();
    o.addresses = addresses;
    o.clock = &clock_;
    o.clipboard = &clipboard_;
    window_ = std::make_unique<MainWindow>(o);
    window_->present();
  }
  void TearDown() override {
    window_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  BrowserPane& WB1() { return *window_->controls().WB1; }
  BrowserPane& WB2() { return *window_->controls().WB2; }
  std::u16string TextURL() { return GetText(*window_->controls().textURL); }
  std::u16string ListPage() {
    return DecodeCp932(ReadFileBytes(app_dir_ + "wb1.htm").value_or(""));
  }

  DemoBbsProcess bbs_;
  std::filesystem::path dir_;
  std::string app_dir_;
  FakeClock clock_;
  FakeClipboard clipboard_;
  std::unique_ptr<MainWindow> window_;
};

TEST_F(FirstRunE2E, PanesShowPagesListWorksAndTheDateErrorIsShownAsSuch) {
  ASSERT_FALSE(std::filesystem::exists(dir_ / "mirune.ini"));
  ASSERT_TRUE(WaitFor([&] {
    return WB1().LocationURL() == HelpPage("index.htm") &&
           WB2().LocationURL() == HelpPage("firstrun.htm");
  }));
  EXPECT_TRUE(WaitFor([&] { return WB2().LocationName() == u"みるね"; }));
  const std::u16string week_before = FormatDateTime(DaysBefore(clock_.now, 7));
  EXPECT_EQ(GetText(*window_->controls().textLast_Access), week_before);
  EXPECT_EQ(window_->state().para0, u"hikoshima");
  SaveWindowPng(GTK_WIDGET(window_->gobj()),
                std::string(MIRUNE_SCREENSHOT_DIR) + "first_run_start.png");

  // リスト lists the last week.
  Click(window_->button("cmdList"));
  ASSERT_TRUE(WaitFor([&] { return !window_->listing().ListWaits(); }));
  EXPECT_EQ(TextURL(), kPrompt);
  const std::string from = "&by=" + ToUtf8(week_before.substr(0, 4)) +
                           "&bm=" + ToUtf8(week_before.substr(5, 2)) +
                           "&bd=" + ToUtf8(week_before.substr(8, 2)) + "&";
  EXPECT_TRUE(bbs_.Logged(from)) << from;
  ASSERT_TRUE(WaitFor([&] { return WB1().LocationURL() == FileUri(app_dir_ + "wb1.htm"); }));

  // An emptied box: the query goes out, the BBS answers with its date
  // error, and that answer is what WB1 shows.
  SetText(*window_->controls().textLast_Access, u"");
  Click(window_->button("cmdList"));
  ASSERT_TRUE(WaitFor([&] { return !window_->listing().ListWaits(); }));
  EXPECT_TRUE(bbs_.Logged("&by=&bm=&bd=&"));
  EXPECT_EQ(TextURL().find(kPrompt), std::u16string::npos) << ToUtf8(TextURL());
  EXPECT_NE(TextURL().find(u"リストを作れませんでした"), std::u16string::npos);
  EXPECT_NE(TextURL().find(u"「前回のアクセス」が日時ではありません"), std::u16string::npos);
  EXPECT_NE(ListPage().find(u"日付の指定が正しくありません"), std::u16string::npos);
  ASSERT_TRUE(WaitFor([&] { return WB1().LocationName() == u"エラー"; }))
      << ToUtf8(WB1().LocationName());
  SaveWindowPng(GTK_WIDGET(window_->gobj()),
                std::string(MIRUNE_SCREENSHOT_DIR) + "first_run_date_error.png");

  // A thread visited now is filed under the default room.
  const std::vector<std::string> threads = bbs_.ThreadPaths("hikoshima");
  ASSERT_FALSE(threads.empty());
  WB1().Navigate(bbs_.base_url() + FromUtf8(threads.front().substr(1)));
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(dir_ / "log" / "hikoshima.log"); }));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "log" / ".log"));
}

}  // namespace
}  // namespace mirune::testing
