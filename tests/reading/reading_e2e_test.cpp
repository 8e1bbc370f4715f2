// SPDX-License-Identifier: GPL-3.0-or-later
// The reader's window with real WebKit panes and the real page fetch against
// the demo BBS: a thread visit fills the thread boxes and the read log and
// puts the reply form into the lower pane, and a reply typed there reaches
// the BBS.
#include <gdk/gdk.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>
#include <webkit/webkit.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "common/text_lines.h"
#include "common/utf.h"
#include "core/gtk_text.h"
#include "reading/read_log.h"
#include "reading/thread_address.h"
#include "settings/settings_file.h"
#include "tests/e2e_support/demo_bbs_process.h"
#include "tests/e2e_support/page_script.h"
#include "tests/e2e_support/screenshot.h"
#include "tests/fakes/fakes.h"
#include "tests/fakes/gtk_test_util.h"

namespace mirune {
namespace {

namespace fs = std::filesystem;
using testing::WaitFor;

constexpr auto kLoadTimeout = std::chrono::seconds(30);

WebKitWebView* ViewOf(BrowserPane& pane) {
  Gtk::Widget* w = pane.widget();
  return w ? WEBKIT_WEB_VIEW(w->gobj()) : nullptr;
}

bool Loaded(WebKitWebView* view, const std::string& uri_suffix) {
  const char* uri = webkit_web_view_get_uri(view);
  if (!uri || webkit_web_view_is_loading(view)) return false;
  const std::string u = uri;
  return u.size() >= uri_suffix.size() &&
         u.compare(u.size() - uri_suffix.size(), uri_suffix.size(), uri_suffix) == 0;
}

// Runs a script in the page and waits for it to end; false on a failure.
bool RunScript(WebKitWebView* view, const std::string& script) {
  return testing::PageScriptText(view, script, kLoadTimeout).has_value();
}

// The text of a script's string result, or nullopt on a failure.
std::optional<std::string> EvalText(WebKitWebView* view, const std::string& script) {
  return testing::PageScriptText(view, script, kLoadTimeout);
}

int CountLogged(const DemoBbsProcess& bbs, const std::string& text) {
  int n = 0;
  for (const std::string& line : bbs.RequestLog()) n += line.find(text) != std::string::npos;
  return n;
}

// A picture of the window for a person to look at; nothing when it fails.
void SaveScreenshot(Gtk::Window& window, const std::string& name) {
  testing::Pump(std::chrono::milliseconds(500));  // let the panes draw
  testing::SaveWindowPng(GTK_WIDGET(window.gobj()), std::string(MIRUNE_SCREENSHOT_DIR) + name);
}

class ReadingE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(bbs_.ok()) << bbs_.error();
    dir_ = fs::temp_directory_path() / ("mirune_reading_e2e_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // The poster details the reply form is filled with; the name holds
    // characters that end an attribute or start a reference in HTML.
    const std::array<std::u16string, kSettingsLines> settings = {kHandle, u"pw", kMail, u"",
                                                                 u"2001/01/20 9:05:03"};
    ASSERT_EQ(WriteSettingsLines((dir_ / kSettingsFileName).string(), settings).status,
              SettingsWrite::Status::kOk);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string app_dir() const { return dir_.string() + "/"; }

  static constexpr char16_t kHandle[] = u"彦島\"太郎&花子";
  static constexpr char16_t kMail[] = u"taro@example.jp";

  DemoBbsProcess bbs_;
  fs::path dir_;
  testing::FakeClipboard clipboard_;
};

TEST_F(ReadingE2eTest, ThreadVisitsAndAReplyFromTheLowerPane) {
  MainWindowOptions options;
  options.app_dir = app_dir();
  Addresses addresses = DefaultAddresses(app_dir());
  addresses.BbsBaseUrl = bbs_.base_url();
  addresses.HomeBaseUrl = FileUri(MIRUNE_HELP_DIR);
  options.addresses = addresses;
  options.clipboard = &clipboard_;
  MainWindow window(options);
  window.present();
  MainControls& c = window.controls();
  WebKitWebView* wb1 = ViewOf(*c.WB1);
  WebKitWebView* wb2 = ViewOf(*c.WB2);
  ASSERT_TRUE(wb1 && wb2);
  ASSERT_TRUE(
      WaitFor([&] { return Loaded(wb1, "index.htm") && Loaded(wb2, "index2.htm"); }, kLoadTimeout));
  int wb2_arrivals = 0;
  c.WB2->signal_navigate_complete2().connect([&] { ++wb2_arrivals; });

  // The newest thread of hikoshima, as the room page links it.
  const std::vector<std::string> threads = bbs_.ThreadPaths("hikoshima");
  ASSERT_FALSE(threads.empty());
  const std::u16string url = bbs_.base_url() + FromUtf8(threads.front().substr(1));
  const ThreadAddress cut = CutThreadAddress(url);
  ASSERT_EQ(cut.thread_number.size(), 6u);

  // First visit.
  c.WB1->Navigate(url);
  ASSERT_TRUE(WaitFor(
      [&] { return wb2_arrivals == 1 && Loaded(wb1, ".html") && Loaded(wb2, "comment.htm"); },
      kLoadTimeout));
  EXPECT_EQ(window.state().bbs_number, cut.thread_number);
  EXPECT_EQ(GetText(*c.textMSGNo), cut.thread_number);
  EXPECT_EQ(GetText(*c.txtAllComment), FromUtf8(std::to_string(cut.comment_count)));
  EXPECT_EQ(GetText(*c.txtLastCommentNo), u"0");
  EXPECT_EQ(GetText(*c.Text5), kFirstReadMessage);
  const std::u16string log_line =
      cut.thread_number + u"," + FromUtf8(std::to_string(cut.read_up_to));
  const auto log = ReadLinesCp932(app_dir() + "log/hikoshima.log");
  ASSERT_TRUE(log.has_value());
  ASSERT_EQ(log->size(), 100u);
  EXPECT_EQ(log->front(), log_line);

  // Second visit: the count stored on the first.
  c.WB1->Navigate(url);
  ASSERT_TRUE(
      WaitFor([&] { return wb2_arrivals == 2 && Loaded(wb2, "comment.htm"); }, kLoadTimeout));
  EXPECT_EQ(GetText(*c.Text5), kReadBeforeMessage);
  EXPECT_EQ(GetText(*c.txtLastCommentNo), FromUtf8(std::to_string(cut.read_up_to)));

  // A reply typed into the lower pane's form and submitted there.
  const std::u16string message = u"彦島から返信します。ありがとう～①";
  ASSERT_TRUE(RunScript(wb2, "document.querySelector('textarea[name=msg]').value = '" +
                                 ToUtf8(message) + "'; true;"));
  SaveScreenshot(window, "reading_reply_form.png");
  ASSERT_TRUE(RunScript(wb2, "document.querySelector('input[type=submit]').click(); true;"));
  ASSERT_TRUE(WaitFor(
      [&] {
        const char* uri = webkit_web_view_get_uri(wb2);
        return uri && std::string(uri).find("comment.php3") != std::string::npos &&
               !webkit_web_view_is_loading(wb2);
      },
      kLoadTimeout));
  EXPECT_TRUE(bbs_.Logged("POST /program/comment.php3"));

  // The BBS stored the reply with the poster's details intact.
  const std::u16string page = bbs_.FetchCp932("/hikoshima/" + ToUtf8(cut.thread_number) + ".html");
  EXPECT_NE(page.find(u"<dd>" + message + u"</dd>"), std::u16string::npos);
  EXPECT_NE(page.find(u"名前：<b>彦島&quot;太郎&amp;花子</b>"), std::u16string::npos);
  EXPECT_NE(page.find(u"メール：taro@example.jp"), std::u16string::npos);
  SaveScreenshot(window, "reading_reply_posted.png");
}

// After a reply from the lower pane, the main pane shows the thread with the
// reply; F5 and 更新 then send nothing again.
TEST_F(ReadingE2eTest, AReplyIsSentOnceAndShownInTheMainPane) {
  MainWindowOptions options;
  options.app_dir = app_dir();
  Addresses addresses = DefaultAddresses(app_dir());
  addresses.BbsBaseUrl = bbs_.base_url();
  addresses.HomeBaseUrl = FileUri(MIRUNE_HELP_DIR);
  options.addresses = addresses;
  options.clipboard = &clipboard_;
  MainWindow window(options);
  window.present();
  MainControls& c = window.controls();
  WebKitWebView* wb1 = ViewOf(*c.WB1);
  WebKitWebView* wb2 = ViewOf(*c.WB2);
  ASSERT_TRUE(
      WaitFor([&] { return Loaded(wb1, "index.htm") && Loaded(wb2, "index2.htm"); }, kLoadTimeout));
  const std::vector<std::string> threads = bbs_.ThreadPaths("hikoshima");
  ASSERT_FALSE(threads.empty());
  const std::u16string url = bbs_.base_url() + FromUtf8(threads.front().substr(1));
  c.WB1->Navigate(url);
  ASSERT_TRUE(
      WaitFor([&] { return Loaded(wb1, ".html") && Loaded(wb2, "comment.htm"); }, kLoadTimeout));
  int wb1_arrivals = 0;
  c.WB1->signal_navigate_complete2().connect([&] { ++wb1_arrivals; });

  const std::string message = "一度だけ送る返信です";
  ASSERT_TRUE(RunScript(wb2, "document.querySelector('textarea[name=msg]').value = '" + message +
                                 "'; document.querySelector('input[type=submit]').click(); true;"));
  // The reply appears in the main pane without a second request of the form.
  ASSERT_TRUE(WaitFor(
      [&] {
        if (wb1_arrivals == 0 || webkit_web_view_is_loading(wb1)) return false;
        auto text = EvalText(wb1, "document.body.innerText");
        return text && text->find(message) != std::string::npos;
      },
      kLoadTimeout));
  EXPECT_EQ(CountLogged(bbs_, "POST /program/comment.php3"), 1);

  // F5, as soon as the answer is there, and then the 更新 button.
  gtk_widget_activate_action(GTK_WIDGET(window.gobj()), "win.update", nullptr);
  testing::Pump(std::chrono::milliseconds(1500));
  ASSERT_TRUE(
      WaitFor([&] { return !webkit_web_view_is_loading(wb1) && !webkit_web_view_is_loading(wb2); },
              kLoadTimeout));
  g_signal_emit_by_name(window.button("commandUpdate").gobj(), "clicked");
  testing::Pump(std::chrono::milliseconds(1500));
  ASSERT_TRUE(
      WaitFor([&] { return !webkit_web_view_is_loading(wb1) && !webkit_web_view_is_loading(wb2); },
              kLoadTimeout));
  EXPECT_EQ(CountLogged(bbs_, "POST /program/comment.php3"), 1);
  auto text = EvalText(wb1, "document.body.innerText");
  ASSERT_TRUE(text.has_value());
  EXPECT_NE(text->find(message), std::string::npos);
  // The thread holds the reply once.
  const std::u16string page = bbs_.FetchCp932(threads.front());
  EXPECT_EQ(page.find(FromUtf8(message)), page.rfind(FromUtf8(message)));
}

}  // namespace
}  // namespace mirune
