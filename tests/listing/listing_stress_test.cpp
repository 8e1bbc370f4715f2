// SPDX-License-Identifier: GPL-3.0-or-later
// リスト pressed again and again, each time from a thread page of the demo
// BBS that was just opened, at the engine's own speed: every press must
// end with the list page shown in WB1, on the first try.
#include <gtest/gtest.h>
#include <unistd.h>
#include <webkit/webkit.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "common/cp932.h"
#include "common/file_write.h"
#include "common/utf.h"
#include "core/config.h"
#include "core/gtk_text.h"
#include "platform/webkit_pane.h"
#include "tests/e2e_support/demo_bbs_process.h"
#include "tests/fakes/fakes.h"
#include "tests/fakes/gtk_test_util.h"

namespace mirune::testing {
namespace {

constexpr int kPresses = 200;
constexpr char16_t kPrompt[] = u"表示したいスレッドをクリックしてください。";

DateTime ParseClock(const std::string& text) {
  DateTime t;
  std::sscanf(text.c_str(), "%d/%d/%d %d:%d:%d", &t.year, &t.month, &t.day, &t.hour, &t.minute,
              &t.second);
  return t;
}

class ListingStress : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(bbs_.ok()) << bbs_.error();
    dir_ = std::filesystem::temp_directory_path() /
           ("mirune_listing_stress_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "log");
    app_dir_ = dir_.string() + "/";
    ASSERT_TRUE(WriteFileAtomic(app_dir_ + "mirune.ini",
                                EncodeCp932(u"太郎\r\npw\r\ntaro@example.jp\r\n"
                                            u"http://taro.test/\r\n2000/01/01 0:00:00\r\n")
                                    .bytes));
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
    ASSERT_TRUE(WaitFor([&] { return !WB1().LocationURL().empty(); }));
  }
  void TearDown() override {
    window_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  BrowserPane& WB1() { return *window_->controls().WB1; }
  WebKitWebView* View1() { return dynamic_cast<WebKitPane&>(WB1()).view(); }

  DemoBbsProcess bbs_;
  std::filesystem::path dir_;
  std::string app_dir_;
  FakeClock clock_;
  FakeClipboard clipboard_;
  std::unique_ptr<MainWindow> window_;
};

// The press comes at a different moment of the thread page's load each
// time: at its commit, and then up to a quarter second later, while its
// body and its reply-form check are still under way.
TEST_F(ListingStress, EveryPressFromAFreshThreadPageShowsTheList) {
  const std::vector<std::string> threads = bbs_.ThreadPaths("hikoshima");
  ASSERT_FALSE(threads.empty());
  const std::u16string list_uri = FileUri(app_dir_ + "wb1.htm");
  std::u16string committed;
  WB1().signal_navigate_complete2().connect([&] { committed = WB1().LocationURL(); });

  int shown = 0;
  std::vector<std::string> stalls;
  for (int press = 0; press < kPresses; ++press) {
    const std::u16string thread =
        bbs_.base_url() + FromUtf8(threads[press % threads.size()].substr(1));
    committed.clear();
    WB1().Navigate(thread);
    ASSERT_TRUE(WaitFor([&] { return committed == thread; })) << "press " << press;
    Pump(std::chrono::milliseconds((press * 37) % 250));
    Click(window_->button("cmdList"));
    const bool done = WaitFor(
        [&] {
          return !window_->listing().ListWaits() && WB1().LocationURL() == list_uri &&
                 !webkit_web_view_is_loading(View1());
        },
        std::chrono::seconds(15));
    if (done && GetText(*window_->controls().textURL) == kPrompt) {
      ++shown;
    } else {
      stalls.push_back("press " + std::to_string(press) + ": WB1 at " +
                       ToUtf8(WB1().LocationURL()) + ", textURL \"" +
                       ToUtf8(GetText(*window_->controls().textURL)) + "\"");
    }
  }
  std::printf("lists shown: %d / %d presses\n", shown, kPresses);
  for (const std::string& s : stalls) std::printf("  %s\n", s.c_str());
  EXPECT_EQ(shown, kPresses);
}

}  // namespace
}  // namespace mirune::testing
