// SPDX-License-Identifier: GPL-3.0-or-later
// The real window and WebKit panes against a demo BBS that holds every
// answer for a while: the main loop keeps running during a slow list and a
// slow thread visit, 読込中止 cancels a slow list, and a list and a thread
// visit cost one request each.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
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

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// How long the demo BBS holds each answer, in milliseconds. The stall limits and timeouts below
// are set from it.
constexpr int kDelayMs = 2000;
// The status text left in textURL once a list has been shown.
constexpr char16_t kPrompt[] = u"表示したいスレッドをクリックしてください。";

// A 20 ms main-loop timer; the longest gap between two of its firings is
// the longest the main loop stood still.
class StallMeter {
 public:
  // `last_` starts at construction, so the first gap counts from when the meter was made.
  StallMeter() {
    last_ = Clock::now();
    timer_ = Glib::signal_timeout().connect(
        [this] {
          // Each firing records the gap since the previous one. Returning true keeps the timer
          // connected.
          const Clock::time_point now = Clock::now();
          longest_ = std::max(longest_, std::chrono::duration_cast<milliseconds>(now - last_));
          last_ = now;
          ++firings_;
          return true;
        },
        20);
  }
  // Disconnecting stops the callback, which holds `this`, from firing after the meter is gone.
  ~StallMeter() { timer_.disconnect(); }
  milliseconds longest() const { return longest_; }
  int firings() const { return firings_; }

 private:
  sigc::connection timer_;
  Clock::time_point last_;
  milliseconds longest_{0};
  int firings_ = 0;
};

// Runs the real window against a demo BBS that delays every answer by kDelayMs. Each test gets its
// own app directory with a CP932 settings file whose stored time the closing test checks is
// replaced.
class SlowBbsE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(bbs_.ok()) << bbs_.error();
    // The process id in the name keeps concurrent runs apart; remove_all clears what an earlier
    // run with the same id left.
    dir_ = std::filesystem::temp_directory_path() / ("mirune_slow_e2e_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "log");
    app_dir_ = dir_.string() + "/";
    // The settings lines, in order, are name, password, mail, home page and the stored time,
    // joined by CRLF and encoded in CP932.
    ASSERT_TRUE(WriteFileAtomic(app_dir_ + "mirune.ini",
                                EncodeCp932(u"太郎\r\npw\r\ntaro@example.jp\r\n"
                                            u"http://taro.test/\r\n2000/01/01 0:00:00\r\n")
                                    .bytes));
    Addresses addresses = DefaultAddresses(app_dir_);
    addresses.BbsBaseUrl = bbs_.base_url();
    addresses.HomeBaseUrl = FileUri(MIRUNE_HELP_DIR);
    MainWindowOptions o;
    o.app_dir = dir_.string();
    o.addresses = addresses;
    o.clipboard = &clipboard_;
    window_ = std::make_unique<MainWindow>(o);
    window_->present();
    // Waits until WB1 shows its first page, then pumps so start-up work is over before the test
    // begins.
    ASSERT_TRUE(WaitFor([&] { return !WB1().LocationURL().empty(); }));
    Pump(milliseconds(300));
  }
  // The window goes first, so it has done its writes into the directory before the directory is
  // removed.
  void TearDown() override {
    window_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  BrowserPane& WB1() { return *window_->controls().WB1; }
  BrowserPane& WB2() { return *window_->controls().WB2; }
  std::u16string TextURL() { return GetText(*window_->controls().textURL); }
  // True when the lower pane shows the reply form written as comment.htm in the app directory.
  bool ShowsReplyForm() { return WB2().LocationURL() == FileUri(app_dir_ + "comment.htm"); }
  // Counts the request log lines that contain `text` anywhere, so a prefix matches too.
  int Requests(const std::string& text) {
    int n = 0;
    for (const std::string& line : bbs_.RequestLog()) n += line.find(text) != std::string::npos;
    return n;
  }

  // Only the delay is set; the first three options are left empty.
  DemoBbsProcess bbs_{DemoBbsProcess::Options{{}, {}, {}, kDelayMs}};
  std::filesystem::path dir_;
  std::string app_dir_;
  FakeClipboard clipboard_;
  std::unique_ptr<MainWindow> window_;
};

// With chkSaikin off, the list fetch asks for the room's top page, logged as "GET /hikoshima/".
TEST_F(SlowBbsE2E, SlowListKeepsTheMainLoopRunningAndCostsOneRequest) {
  window_->listing().chkSaikin().set_active(false);  // the room's top page
  std::vector<std::u16string> shown;
  window_->controls().textURL->signal_changed().connect([&] {
    if (!TextURL().empty()) shown.push_back(TextURL());
  });
  const Clock::time_point start = Clock::now();
  StallMeter meter;
  Click(window_->button("cmdList"));
  // The click returns while the fetch still waits, so the list work runs off the main loop.
  ASSERT_TRUE(window_->listing().ListWaits());
  ASSERT_TRUE(WaitFor([&] { return !window_->listing().ListWaits(); }, milliseconds(20000)));
  const milliseconds took = std::chrono::duration_cast<milliseconds>(Clock::now() - start);

  EXPECT_GE(took.count(), kDelayMs);
  // With a 2000 ms delay, no gap may reach 666 ms, and at least 33 firings of the 20 ms timer must
  // occur.
  EXPECT_LT(meter.longest().count(), kDelayMs / 3) << "the main loop stood still";
  EXPECT_GE(meter.firings(), kDelayMs / 20 / 3);
  EXPECT_EQ(TextURL(), kPrompt);
  // The answer, then each step's text, in order, all while the loop runs.
  ASSERT_EQ(shown.size(), 7u);
  EXPECT_EQ(shown[0].substr(0, 6), u"<html>");
  EXPECT_EQ(std::vector<std::u16string>(shown.begin() + 1, shown.end()),
            (std::vector<std::u16string>{u"しばらくお待ち下さい", u"ヘッダ修正", u"HTML修正",
                                         u"フォント修正", u"ターゲット修正", kPrompt}));
  EXPECT_TRUE(ReadFileBytes(app_dir_ + "wb1.htm").has_value());
  const std::vector<std::string> log = bbs_.RequestLog();
  EXPECT_EQ(std::count(log.begin(), log.end(), "GET /hikoshima/"), 1) << "one request";
  std::printf("slow list: %lld ms, longest stall %lld ms\n", static_cast<long long>(took.count()),
              static_cast<long long>(meter.longest().count()));
}

// After stop, pumping past the delay lets the late answer arrive. Neither wb1.htm nor a new status
// text may come from it.
TEST_F(SlowBbsE2E, StopCancelsASlowListAndNothingIsWritten) {
  Click(window_->button("cmdList"));
  Pump(milliseconds(300));
  ASSERT_TRUE(window_->listing().ListWaits());
  // The screenshot is taken only if saving works, and the test does not depend on it.
  const std::string shot = std::string(MIRUNE_SCREENSHOT_DIR) + "slow_list_waiting.png";
  if (SaveWindowPng(GTK_WIDGET(window_->gobj()), shot))
    std::printf("screenshot: %s\n", shot.c_str());
  Click(window_->button("commandStop"));
  EXPECT_FALSE(window_->listing().ListWaits());
  EXPECT_EQ(TextURL(), u"リストの取得を中止しました。");
  Pump(milliseconds(kDelayMs + 500));
  EXPECT_FALSE(std::filesystem::exists(app_dir_ + "wb1.htm"));
  EXPECT_EQ(TextURL(), u"リストの取得を中止しました。");
}

// The waiting page goes when the list is stopped (the page before comes
// back), and a step back from a list page never lands on it.
TEST_F(SlowBbsE2E, TheWaitingPageNeitherStaysAfterAStopNorInTheHistory) {
  // `waiting` is the page WB1 shows while a list fetch waits; `before` is whatever WB1 showed
  // before the click.
  const std::u16string before = WB1().LocationURL();
  const std::u16string waiting = window_->addresses().HomeBaseUrl + u"wait_hiko.htm";
  ASSERT_NE(before, waiting);
  // Both the stop button and the Escape shortcut are tried, and each must bring back `before` and
  // keep it after a further pump.
  for (const char* stop : {"commandStop", "Escape"}) {
    Click(window_->button("cmdList"));
    ASSERT_TRUE(WaitFor([&] { return WB1().LocationURL() == waiting; })) << stop;
    Pump(milliseconds(300));
    if (std::string(stop) == "Escape") {
      ASSERT_TRUE(PressShortcut(*window_, "Escape"));
    } else {
      Click(window_->button(stop));
    }
    EXPECT_FALSE(window_->listing().ListWaits()) << stop;
    EXPECT_TRUE(WaitFor([&] { return WB1().LocationURL() == before; })) << stop;
    Pump(milliseconds(500));
    EXPECT_EQ(WB1().LocationURL(), before) << stop;
  }

  // A finished list is shown from the wb1.htm file written in the app directory.
  const std::u16string list_page = FileUri(app_dir_ + "wb1.htm");
  Click(window_->button("cmdList"));
  ASSERT_TRUE(WaitFor([&] { return WB1().LocationURL() == list_page; }, milliseconds(20000)));
  Pump(milliseconds(300));
  // Back from the list page must land on `before`, skipping the waiting page, and forward must
  // return to the list.
  Click(window_->button("commandBack"));
  EXPECT_TRUE(WaitFor([&] { return WB1().LocationURL() == before; }))
      << ToUtf8(WB1().LocationURL());
  Pump(milliseconds(300));
  EXPECT_EQ(WB1().LocationURL(), before);
  Click(window_->button("commandForward"));
  EXPECT_TRUE(WaitFor([&] { return WB1().LocationURL() == list_page; }))
      << ToUtf8(WB1().LocationURL());
}

// Closing while the list's fetch waits: the worker is stopped, not waited
// for, and the settings file is written with the closing time.
TEST_F(SlowBbsE2E, ClosingDuringASlowListEndsPromptlyAndSavesTheSettings) {
  Click(window_->button("cmdList"));
  Pump(milliseconds(200));
  ASSERT_TRUE(window_->listing().ListWaits());
  const Clock::time_point start = Clock::now();
  window_->close();
  window_.reset();
  const milliseconds took = std::chrono::duration_cast<milliseconds>(Clock::now() - start);
  // With a 2000 ms delay, closing must finish within 1000 ms, so the waiting fetch is not waited
  // for.
  EXPECT_LT(took.count(), kDelayMs / 2);
  const std::optional<std::string> ini = ReadFileBytes(app_dir_ + "mirune.ini");
  ASSERT_TRUE(ini.has_value());
  // The fixed time from SetUp must be gone, while the file still begins with the CP932 name.
  EXPECT_EQ(ini->find("2000/01/01 0:00:00"), std::string::npos) << "the closing time is stored";
  EXPECT_EQ(ini->substr(0, 2), EncodeCp932(u"太").bytes);
  EXPECT_FALSE(std::filesystem::exists(app_dir_ + "wb1.htm"));
}

TEST_F(SlowBbsE2E, SlowThreadVisitKeepsTheMainLoopRunningAndCostsOneRequest) {
  const std::vector<std::string> threads = bbs_.ThreadPaths("hikoshima");
  ASSERT_FALSE(threads.empty());
  const std::string path = threads.front();
  StallMeter meter;
  const Clock::time_point start = Clock::now();
  // The thread path begins with '/', which substr(1) drops before it is appended to base_url().
  WB1().Navigate(bbs_.base_url() + FromUtf8(path.substr(1)));
  ASSERT_TRUE(WaitFor([&] { return ShowsReplyForm(); }, milliseconds(20000)));
  const milliseconds took = std::chrono::duration_cast<milliseconds>(Clock::now() - start);
  EXPECT_LT(meter.longest().count(), kDelayMs / 3) << "the main loop stood still";
  Pump(milliseconds(300));
  // One GET means the reply-form check used the page WB1 already loaded rather than fetching it
  // again.
  EXPECT_EQ(Requests("GET " + path), 1) << "the reply-form check reads the engine's copy";
  std::printf("slow thread visit: form after %lld ms, longest stall %lld ms\n",
              static_cast<long long>(took.count()),
              static_cast<long long>(meter.longest().count()));
}

// WB1 leaves a thread as soon as it arrives there: that thread's check is
// dropped and the lower pane gets the second thread's form only.
TEST_F(SlowBbsE2E, ThreadLeftBeforeItsCheckEndsLeavesTheLowerPaneAlone) {
  const std::vector<std::string> threads = bbs_.ThreadPaths("hikoshima");
  ASSERT_GE(threads.size(), 2u);
  const std::u16string first = bbs_.base_url() + FromUtf8(threads[0].substr(1));
  const std::u16string second = bbs_.base_url() + FromUtf8(threads[1].substr(1));
  bool left = false;
  // `left` makes the jump happen once, on the first completion at the first thread.
  WB1().signal_navigate_complete2().connect([&] {
    if (!left && WB1().LocationURL() == first) {
      left = true;
      WB1().Navigate(second);
    }
  });
  WB1().Navigate(first);
  ASSERT_TRUE(WaitFor([&] { return ShowsReplyForm(); }, milliseconds(20000)));
  EXPECT_TRUE(left);
  const std::optional<std::string> form = ReadFileBytes(app_dir_ + "comment.htm");
  ASSERT_TRUE(form.has_value());
  // The thread number is the six characters after the path's last '/', and the form must carry it
  // as the "num" field.
  const std::u16string number = FromUtf8(threads[1].substr(threads[1].rfind('/') + 1, 6));
  EXPECT_NE(DecodeCp932(*form).find(u"NAME=\"num\" VALUE=\"" + number + u"\""),
            std::u16string::npos);
  // The pump lets any late request reach the log. The second thread is fetched once, and the first
  // at most once.
  Pump(milliseconds(500));
  EXPECT_EQ(Requests("GET " + threads[1]), 1);
  EXPECT_LE(Requests("GET " + threads[0]), 1);
}

}  // namespace
}  // namespace mirune::testing
