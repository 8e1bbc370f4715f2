// SPDX-License-Identifier: GPL-3.0-or-later
// A thread page that never finishes loading (a loopback server sends its
// head and the start of the page, then nothing): the reply-form check gives
// up at its limit as a failed fetch does, and the update watch goes on
// meanwhile, a tick put off for one tick's time at most.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "app/main_window.h"
#include "common/cp932.h"
#include "common/file_write.h"
#include "common/utf.h"
#include "core/config.h"
#include "core/gtk_text.h"
#include "tests/e2e_support/stalling_server.h"
#include "tests/fakes/fakes.h"
#include "tests/fakes/gtk_test_util.h"

namespace mirune::testing {
namespace {

using std::chrono::milliseconds;

constexpr milliseconds kLimit{3000};

class StalledPageE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.ok());
    dir_ = std::filesystem::temp_directory_path() / ("mirune_stalled_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "log");
    app_dir_ = dir_.string() + "/";
    ASSERT_TRUE(WriteFileAtomic(app_dir_ + "mirune.ini",
                                EncodeCp932(u"太郎\r\npw\r\ntaro@example.jp\r\n"
                                            u"http://taro.test/\r\n2000/01/01 0:00:00\r\n")
                                    .bytes));
    Addresses addresses = DefaultAddresses(app_dir_);
    addresses.BbsBaseUrl = FromUtf8(server_.base_url());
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
  BrowserPane& WB2() { return *window_->controls().WB2; }

  StallingServer server_;
  std::filesystem::path dir_;
  std::string app_dir_;
  FakeClock clock_;
  FakeClipboard clipboard_;
  std::unique_ptr<MainWindow> window_;
};

TEST_F(StalledPageE2E, ReplyCheckGivesUpAtItsLimitAndTheWatchGoesOn) {
  window_->reading().SetCheckLimit(kLimit);
  const std::u16string wb2_before = WB2().LocationURL();
  const std::u16string thread = FromUtf8(server_.base_url()) + u"hikoshima/200021_3.html";
  WB1().Navigate(thread);
  ASSERT_TRUE(WaitFor([&] { return window_->reading().CheckWaits(); }))
      << "the thread page commits and its reply-form check starts";
  const auto check_start = std::chrono::steady_clock::now();
  EXPECT_EQ(WB1().LocationURL(), thread);

  // A tick due while the check waits is put off once; the next tick runs it.
  window_->watch().timUpdate_Timer();
  EXPECT_EQ(window_->watch().TicksPutOff(), 1);
  Pump(milliseconds(200));
  EXPECT_FALSE(server_.Asked("GET /program/search_exec.php3"));
  window_->watch().timUpdate_Timer();
  EXPECT_TRUE(WaitFor([&] { return server_.Asked("GET /program/search_exec.php3"); }))
      << "the tick put off runs a tick later although the check still waits";
  EXPECT_TRUE(window_->reading().CheckWaits());

  // The check ends at its limit, as a failed fetch: no reply form, and the
  // page's title in textURL.
  ASSERT_TRUE(
      WaitFor([&] { return !window_->reading().CheckWaits(); }, kLimit + milliseconds(5000)));
  const auto waited =
      std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - check_start);
  EXPECT_GE(waited.count(), kLimit.count() - 500);
  EXPECT_EQ(WB2().LocationURL(), wb2_before);
  EXPECT_FALSE(std::filesystem::exists(app_dir_ + "comment.htm"));
  EXPECT_NE(GetText(*window_->controls().textURL).find(u"stalled"), std::u16string::npos)
      << "textURL shows the page's title";
}

}  // namespace
}  // namespace mirune::testing
