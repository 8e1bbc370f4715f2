// SPDX-License-Identifier: GPL-3.0-or-later
// The update watch in the reader's window with real WebKit panes and the
// real page fetch against the demo BBS: a comment posted to a room from
// elsewhere turns the room's indicator red at its next examination; the
// room's button turns it back, and listing another room leaves it red.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "common/datetime.h"
#include "common/file_write.h"
#include "common/text_lines.h"
#include "common/utf.h"
#include "core/gtk_text.h"
#include "core/search_query.h"
#include "settings/settings_file.h"
#include "tests/e2e_support/demo_bbs_process.h"
#include "tests/fakes/fakes.h"
#include "tests/fakes/gtk_test_util.h"
#include "watch/update_log.h"

namespace mirune {
namespace {

namespace fs = std::filesystem;

constexpr int kUbe = 1;
constexpr int kHofu = 7;

class WatchE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(bbs_.ok()) << bbs_.error();
    dir_ = fs::temp_directory_path() / ("mirune_watch_e2e_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "log");
    const std::array<std::u16string, kSettingsLines> settings = {u"彦島太郎", u"pw", u"", u"",
                                                                 u"2001/01/20 9:05:03"};
    ASSERT_EQ(WriteSettingsLines((dir_ / kSettingsFileName).string(), settings).status,
              SettingsWrite::Status::kOk);
    ASSERT_TRUE(WriteFileAtomic((dir_ / "log" / "hikoshima.log").string(), ""));

    MainWindowOptions options;
    options.app_dir = dir_.string() + "/";
    Addresses addresses = DefaultAddresses(options.app_dir);
    addresses.BbsBaseUrl = bbs_.base_url();
    options.addresses = addresses;
    options.clipboard = &clipboard_;
    window_ = std::make_unique<MainWindow>(options);
    window_->present();
  }
  void TearDown() override {
    if (window_) window_->close();
    window_.reset();
    testing::Pump();
    fs::remove_all(dir_);
  }

  // One tick of the watch examining `room`, as the timer would run it when
  // the cycle reaches that room.
  void Examine(int room) {
    window_->state().update_counter = static_cast<std::int16_t>(room);
    window_->watch().timUpdate_Timer();
    // The check's fetch runs off the main loop; the tick ends when it comes.
    ASSERT_TRUE(testing::WaitFor([&] { return !window_->watch().CheckWaits(); }));
  }
  Rgb Indicator(int room) { return window_->controls().shpChk[room]->fill(); }
  // A new comment in the room's newest thread, posted over HTTP.
  void PostTo(const std::string& room, const std::u16string& msg) {
    std::vector<std::string> threads = bbs_.ThreadPaths(room);
    ASSERT_FALSE(threads.empty());
    const std::string number = threads.front().substr(room.size() + 2, 6);
    ASSERT_TRUE(bbs_.PostComment(room, number, msg, u"よそから").stored);
  }
  std::vector<std::u16string> LogLines() {
    return ReadLinesCp932(UpdateLogPath(window_->state().Path_Name))
        .value_or(std::vector<std::u16string>{});
  }

  DemoBbsProcess bbs_;
  fs::path dir_;
  testing::FakeClipboard clipboard_;
  std::unique_ptr<MainWindow> window_;
};

TEST_F(WatchE2eTest, PostedCommentTurnsTheRoomRedUntilItsButton) {
  ASSERT_TRUE(window_->state().update);
  ASSERT_TRUE(window_->watch().timUpdate_Enabled());

  // First examination: nothing stored yet, so the room counts as changed.
  Examine(kUbe);
  EXPECT_EQ(GetText(*window_->controls().Text6), u"宇部チェックしました");
  const std::u16string today = FormatDateTime(SystemClock().Now());
  EXPECT_EQ(window_->state().surl, ComposeSearchQuery(bbs_.base_url(), u"ube", today, today));
  EXPECT_TRUE(bbs_.Logged("GET /program/search_exec.php3?room_name=ube&room_name_ube=ON"));
  ASSERT_EQ(LogLines().size(), 8u);
  const std::u16string baseline = LogLines()[kUbe];
  EXPECT_NE(baseline, FromUtf8(UpdateLogPath(window_->state().Path_Name)));  // fetched
  EXPECT_EQ(Indicator(kUbe), kRed);
  testing::Click(window_->button("cmdRoomUbe"));
  ASSERT_EQ(Indicator(kUbe), kDarkBlue);

  // The same answer again changes nothing.
  Examine(kUbe);
  EXPECT_EQ(Indicator(kUbe), kDarkBlue);
  EXPECT_EQ(LogLines()[kUbe], baseline);

  PostTo("ube", u"宇部に新しい書き込みです");
  Examine(kUbe);
  EXPECT_EQ(Indicator(kUbe), kRed);
  EXPECT_NE(LogLines()[kUbe], baseline);
  EXPECT_EQ(LogLines()[kUbe].substr(0, 1), u"●");

  testing::Click(window_->button("cmdRoomUbe"));
  EXPECT_EQ(Indicator(kUbe), kDarkBlue);
  EXPECT_EQ(window_->state().para0, u"ube");
}

TEST_F(WatchE2eTest, ListingAnotherRoomLeavesTheRedOneRed) {
  Examine(kUbe);  // baseline
  testing::Click(window_->button("cmdRoomUbe"));
  PostTo("ube", u"もう一件");
  Examine(kUbe);
  ASSERT_EQ(Indicator(kUbe), kRed);

  testing::Click(window_->button("cmdRoomHofu"));
  window_->listing().cmdList_Click();
  ASSERT_TRUE(testing::WaitFor([&] { return !window_->listing().ListWaits(); }));
  EXPECT_TRUE(bbs_.Logged("GET /program/search_exec.php3?room_name=hofu&room_name_hofu=ON"));
  EXPECT_EQ(Indicator(kUbe), kRed);
  EXPECT_EQ(Indicator(kHofu), kDarkBlue);
  // Whatever the panes do next leaves it red too.
  testing::Pump(std::chrono::milliseconds(500));
  EXPECT_EQ(Indicator(kUbe), kRed);
}

}  // namespace
}  // namespace mirune
