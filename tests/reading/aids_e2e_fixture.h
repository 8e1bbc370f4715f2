// SPDX-License-Identifier: GPL-3.0-or-later
// The reading aids' end-to-end fixture: the real window with real WebKit
// panes against the tests' own small BBS (tests/reading/aids_fixture.h).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>
#include <webkit/webkit.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "app/main_window.h"
#include "common/utf.h"
#include "core/gtk_text.h"
#include "reading/mute_dialog.h"
#include "settings/settings_file.h"
#include "tests/e2e_support/page_script.h"
#include "tests/e2e_support/process_tree.h"
#include "tests/fakes/fakes.h"
#include "tests/reading/aids_fixture.h"

namespace mirune::aids_e2e {

namespace fs = std::filesystem;
using testing::WaitFor;

inline constexpr auto kTimeout = std::chrono::seconds(30);
inline constexpr char kChildDirVar[] = "MIRUNE_DRAFT_CHILD_DIR";
inline constexpr char kChildBaseVar[] = "MIRUNE_DRAFT_CHILD_BASE";

inline WebKitWebView* ViewOf(BrowserPane& pane) { return WEBKIT_WEB_VIEW(pane.widget()->gobj()); }

inline bool Idle(WebKitWebView* view, const std::string& uri_part) {
  const char* uri = webkit_web_view_get_uri(view);
  return uri && std::string(uri).find(uri_part) != std::string::npos &&
         !webkit_web_view_is_loading(view);
}

// A script's result as text, run in the page's own world; nullopt on a
// failure.
inline std::optional<std::string> Eval(WebKitWebView* view, const std::string& script) {
  return testing::PageScriptText(view, script, kTimeout);
}

inline std::string EvalOr(WebKitWebView* view, const std::string& script) {
  return Eval(view, script).value_or("<failed>");
}

inline std::string FileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The table row that holds comment n's marker, in the page's script.
inline std::string RowOf(int n) {
  return "[...document.querySelectorAll('th')].find(th => th.textContent.includes('投稿番号：" +
         std::to_string(n) + "］')).closest('tr')";
}

class ReadingAidsE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    if (getenv(kChildDirVar)) {
      dir_ = getenv(kChildDirVar);
      return;
    }
    ASSERT_TRUE(bbs_.Start());
    dir_ = fs::temp_directory_path() / ("mirune_aids_e2e_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const std::array<std::u16string, kSettingsLines> settings = {u"テスト", u"pw", u"", u"",
                                                                 u"2001/01/20 9:05:03"};
    ASSERT_EQ(WriteSettingsLines((dir_ / kSettingsFileName).string(), settings).status,
              SettingsWrite::Status::kOk);
  }
  void TearDown() override {
    Close();
    if (!getenv(kChildDirVar)) fs::remove_all(dir_);
  }

  // Closes the window and waits until its web engine's processes have
  // ended: a window opened sooner shares the network process that is on its
  // way out, and loses its loads (an "internal error") when it goes.
  void Close() {
    window_.reset();
    EXPECT_TRUE(WaitFor(
        [] { return CountByName(ProcessTree(getpid()), "WebKitNetworkProcess") == 0; }, kTimeout));
  }

  void Open(const std::u16string& base) {
    Close();
    MainWindowOptions options;
    options.app_dir = dir_.string() + "/";
    Addresses addresses = DefaultAddresses(options.app_dir);
    addresses.BbsBaseUrl = base;
    addresses.HomeBaseUrl = FileUri(MIRUNE_HELP_DIR);
    options.addresses = addresses;
    options.clipboard = &clipboard_;
    window_ = std::make_unique<MainWindow>(options);
    window_->present();
    wb1_ = ViewOf(*window_->controls().WB1);
    wb2_ = ViewOf(*window_->controls().WB2);
    ASSERT_TRUE(
        WaitFor([&] { return Idle(wb1_, "index.htm") && Idle(wb2_, "index2.htm"); }, kTimeout));
  }
  // Opens a thread page in the main pane and waits for its reply form and
  // for the aids to have run on it.
  void OpenThread(const std::string& path) {
    // The lower pane's next arrival is this thread's form.
    int forms = 0;
    sigc::connection c =
        window_->controls().WB2->signal_navigate_complete2().connect([&] { ++forms; });
    window_->controls().WB1->Navigate(bbs_url(path));
    const bool shown = WaitFor(
        [&] {
          return forms > 0 && Idle(wb1_, path) && Idle(wb2_, "comment.htm") &&
                 EvalOr(wb1_, "document.querySelectorAll('a.mirune-anchor').length") != "0";
        },
        kTimeout);
    c.disconnect();
    ASSERT_TRUE(shown) << webkit_web_view_get_uri(wb1_) << " " << webkit_web_view_get_uri(wb2_);
  }
  std::u16string bbs_url(const std::string& path) {
    return base_override_.empty() ? bbs_.url(path) : base_override_ + FromUtf8(path.substr(1));
  }
  std::u16string NewLabel() {
    return FromUtf8(window_->reading().lblNewComments().get_text().raw());
  }
  bool FormHolds(const std::string& text) {
    return EvalOr(wb2_, "document.querySelector('textarea[name=msg]').value") == text;
  }
  void Type(const std::string& text) {
    ASSERT_TRUE(Eval(wb2_, "const t = document.querySelector('textarea[name=msg]'); t.value = '" +
                               text +
                               "'; t.dispatchEvent(new Event('input', {bubbles: true})); 1"));
  }

  testing::AidsFixtureBbs bbs_;
  std::u16string base_override_;
  fs::path dir_;
  testing::FakeClipboard clipboard_;
  std::unique_ptr<MainWindow> window_;
  WebKitWebView* wb1_ = nullptr;
  WebKitWebView* wb2_ = nullptr;
};

}  // namespace mirune::aids_e2e
