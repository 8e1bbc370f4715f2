// SPDX-License-Identifier: GPL-3.0-or-later
// リスト in a real window with WebKit panes against the demo BBS: the cleaned
// list shows in WB1, its arrival only clears the "list" flag, and a thread
// clicked in it opens with the reply form below.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>
#include <webkit/webkit.h>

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
#include "platform/webkit_pane.h"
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

// Renders the shown window into a PNG file for a person to look at.
void SaveScreenshot(GtkWidget* window, const std::string& path) {
  if (testing::SaveWindowPng(window, path)) std::printf("screenshot: %s\n", path.c_str());
}

DateTime ParseClock(const std::string& text) {
  DateTime t;
  std::sscanf(text.c_str(), "%d/%d/%d %d:%d:%d", &t.year, &t.month, &t.day, &t.hour, &t.minute,
              &t.second);
  return t;
}

// The six characters after the fourth "/" of a BBS address.
std::u16string ThreadNumber(const std::u16string& address) {
  std::size_t at = 0;
  for (int slash = 0; slash < 4 && at != std::u16string::npos; ++slash) {
    at = address.find(u'/', at == 0 && slash == 0 ? 0 : at + 1);
  }
  return at == std::u16string::npos ? std::u16string() : address.substr(at + 1, 6);
}

class ListingE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(bbs_.ok()) << bbs_.error();
    dir_ =
        std::filesystem::temp_directory_path() / ("mirune_listing_e2e_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "log");
    app_dir_ = dir_.string() + "/";
    // Poster details and a last access long ago, so the search since then
    // finds the seeded threads.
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
    ASSERT_TRUE(WaitFor([&] { return WB1().LocationURL() == HelpPage("index.htm"); }));
  }
  void TearDown() override {
    window_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  BrowserPane& WB1() { return *window_->controls().WB1; }
  BrowserPane& WB2() { return *window_->controls().WB2; }
  std::u16string TextURL() { return GetText(*window_->controls().textURL); }
  std::u16string MsgNo() { return GetText(*window_->controls().textMSGNo); }
  std::u16string Base() { return bbs_.base_url(); }
  bool ShowsReplyForm() { return WB2().LocationURL() == FileUri(app_dir_ + "comment.htm"); }

  // Runs a script in the main pane's page.
  void RunScript(const std::string& script) {
    auto* pane = dynamic_cast<WebKitPane*>(&WB1());
    ASSERT_NE(pane, nullptr);
    webkit_web_view_evaluate_javascript(pane->view(), script.c_str(), -1, nullptr, nullptr, nullptr,
                                        nullptr, nullptr);
  }

  DemoBbsProcess bbs_;
  std::filesystem::path dir_;
  std::string app_dir_;
  FakeClock clock_;
  FakeClipboard clipboard_;
  std::unique_ptr<MainWindow> window_;
};

TEST_F(ListingE2E, ListShowsCleanedThreadsAndOpensOneWithItsReplyForm) {
  MainState& st = window_->state();
  ASSERT_EQ(st.para0, u"hikoshima");
  ASSERT_TRUE(window_->listing().chkSaikin().get_active());

  // A thread read before: a thread number is known, so a list page whose
  // arrival was not recognised would be fetched and would blank textURL.
  const std::vector<std::string> threads = bbs_.ThreadPaths("hikoshima");
  ASSERT_FALSE(threads.empty());
  const std::u16string first = Base() + FromUtf8(threads.front().substr(1));
  WB1().Navigate(first);
  ASSERT_TRUE(WaitFor([&] { return ShowsReplyForm() && MsgNo() == ThreadNumber(first); }))
      << ToUtf8(WB2().LocationURL());

  // The waiting page is shown while the list waits; the list page after.
  const std::u16string list_uri = FileUri(app_dir_ + "wb1.htm");
  int arrivals = 0;
  WB1().signal_navigate_complete2().connect([&] {
    if (WB1().LocationURL() == list_uri) ++arrivals;
  });
  Click(window_->button("cmdList"));
  ASSERT_TRUE(WaitFor([&] { return !window_->listing().ListWaits(); }));

  // The command itself: the search since the last access, built and written.
  EXPECT_EQ(TextURL(), kPrompt);
  EXPECT_EQ(st.status, PageOrigin::kList);
  EXPECT_TRUE(
      bbs_.Logged("GET /program/search_exec.php3?room_name=hikoshima&room_name_hikoshima="
                  "ON&all_text=&kwd=&method=AND&days=3&date2=1&by=2000&bm=01&bd=01&ay=" +
                  bbs_.clock().substr(0, 4)));
  const std::optional<std::string> bytes = ReadFileBytes(app_dir_ + "wb1.htm");
  ASSERT_TRUE(bytes.has_value());
  const std::u16string page = DecodeCp932(*bytes);
  EXPECT_EQ(page.substr(0, 6), u"<html>");
  EXPECT_EQ(page.substr(page.size() - 2), u"\r\n");
  EXPECT_EQ(page.find(u"../"), std::u16string::npos);
  EXPECT_EQ(page.find(u"<small>"), std::u16string::npos);
  EXPECT_EQ(page.find(u"target="), std::u16string::npos);
  EXPECT_EQ(page.find(u"防熱"), std::u16string::npos);  // header cut off
  const std::u16string link_start = u"href=\"" + Base() + u"hikoshima/";
  const std::size_t link = page.find(link_start);
  ASSERT_NE(link, std::u16string::npos) << ToUtf8(page);
  const std::u16string listed = page.substr(link + 6, page.find(u'"', link + 6) - (link + 6));

  // The list page arrives once; its arrival only clears the flag.
  ASSERT_TRUE(WaitFor([&] { return WB1().LocationURL() == list_uri && arrivals >= 1; }));
  Pump(std::chrono::milliseconds(1000));
  EXPECT_EQ(arrivals, 1);
  EXPECT_EQ(st.status, PageOrigin::kOther);
  EXPECT_EQ(TextURL(), kPrompt);
  EXPECT_EQ(WB2().LocationURL(), HelpPage("wb2_default.htm"));
  EXPECT_EQ(WB1().LocationName(), u"wb1.htm");
  EXPECT_EQ(window_->controls().shpChk[5]->fill(), kDarkBlue);

  SaveScreenshot(GTK_WIDGET(window_->gobj()),
                 std::string(MIRUNE_SCREENSHOT_DIR) + "listing_list_page.png");

  // Clicking a thread in the list opens it in WB1 (its target is gone) and
  // the reply form in WB2.
  RunScript("document.querySelector('a[href^=\"" + ToUtf8(Base()) + "hikoshima/\"]').click();");
  ASSERT_TRUE(WaitFor([&] { return WB1().LocationURL() == listed; }))
      << ToUtf8(WB1().LocationURL()) << " instead of " << ToUtf8(listed);
  EXPECT_TRUE(WaitFor([&] { return ShowsReplyForm() && MsgNo() == ThreadNumber(listed); }))
      << ToUtf8(WB2().LocationURL()) << " / " << ToUtf8(MsgNo());
  const std::optional<std::string> form = ReadFileBytes(app_dir_ + "comment.htm");
  ASSERT_TRUE(form.has_value());
  EXPECT_NE(DecodeCp932(*form).find(u"NAME=\"num\" VALUE=\"" + ThreadNumber(listed) + u"\""),
            std::u16string::npos);
}

TEST_F(ListingE2E, UntickedListsTheRoomTopPage) {
  window_->listing().chkSaikin().set_active(false);
  window_->rooms().cmdRoomUbe_Click();
  Click(window_->button("cmdList"));
  ASSERT_TRUE(WaitFor([&] { return !window_->listing().ListWaits(); }));

  EXPECT_EQ(TextURL(), kPrompt);
  EXPECT_TRUE(bbs_.Logged("GET /ube/"));
  EXPECT_FALSE(bbs_.Logged("GET /program/search_exec.php3?room_name=ube"));
  const std::optional<std::string> bytes = ReadFileBytes(app_dir_ + "wb1.htm");
  ASSERT_TRUE(bytes.has_value());
  const std::u16string page = DecodeCp932(*bytes);
  EXPECT_NE(page.find(u"href=\"" + Base() + u"ube/"), std::u16string::npos) << ToUtf8(page);
  EXPECT_NE(page.find(u"href=\"" + Base() + u"program/new_sl.php3?room_name=ube"),
            std::u16string::npos);
  ASSERT_TRUE(WaitFor([&] { return WB1().LocationURL() == FileUri(app_dir_ + "wb1.htm"); }));
  EXPECT_TRUE(WaitFor([&] { return window_->state().status == PageOrigin::kOther; }));
}

// "2001/1/5 9:00:00" is no date-time text: the query cuts "1/" and " 9" out
// of it (the fetch sends the blank percent-encoded) and the BBS answers with
// its date error. textURL says so instead of asking for a click on a thread,
// and WB1 shows the BBS's answer.
TEST_F(ListingE2E, ALastAccessWithABlankIsSaidToBeNoDateTime) {
  SetText(*window_->controls().textLast_Access, u"2001/1/5 9:00:00");
  Click(window_->button("cmdList"));
  ASSERT_TRUE(WaitFor([&] { return !window_->listing().ListWaits(); }));
  EXPECT_EQ(TextURL(),
            u"「前回のアクセス」が日時ではありません（例 2001/01/20 9:05:03）。"
            u"リストを作れませんでした。掲示板の答えをそのまま表示しています。");
  EXPECT_TRUE(bbs_.Logged("GET /program/search_exec.php3?room_name=hikoshima"));
  const std::optional<std::string> bytes = ReadFileBytes(app_dir_ + "wb1.htm");
  ASSERT_TRUE(bytes.has_value());
  EXPECT_NE(DecodeCp932(*bytes).find(u"日付の指定が正しくありません"), std::u16string::npos);
  ASSERT_TRUE(WaitFor([&] { return WB1().LocationURL() == FileUri(app_dir_ + "wb1.htm"); }));
}

}  // namespace
}  // namespace mirune::testing
