// SPDX-License-Identifier: GPL-3.0-or-later
// A pane's failed load: the reader's own page says what failed, with the
// address (escaped) and a link that tries again, and the failure is not
// reported as an arrival; downloads go to the download folder.
#include "platform/pane_failure.h"

#include <arpa/inet.h>
#include <gio/gio.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <gtkmm/window.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <webkit/webkit.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/utf.h"
#include "platform/webkit_pane.h"
#include "tests/app/e2e_util.h"

namespace mirune::testing {
namespace {

// Each case builds a GError from only a domain and a code and checks the kind it is sorted into:
// refused, unreachable host and unreachable network all count as kCannotConnect, a cancelled load
// is kStopped, and a policy interruption or any download error is kNotShown.
TEST(PaneFailureTest, ErrorsByKind) {
  const struct {
    GQuark domain;
    int code;
    PaneFailure failure;
  } cases[] = {
      {G_IO_ERROR, G_IO_ERROR_CONNECTION_REFUSED, PaneFailure::kCannotConnect},
      {G_IO_ERROR, G_IO_ERROR_HOST_UNREACHABLE, PaneFailure::kCannotConnect},
      {G_IO_ERROR, G_IO_ERROR_NETWORK_UNREACHABLE, PaneFailure::kCannotConnect},
      {G_IO_ERROR, G_IO_ERROR_HOST_NOT_FOUND, PaneFailure::kNameNotFound},
      {G_RESOLVER_ERROR, G_RESOLVER_ERROR_NOT_FOUND, PaneFailure::kNameNotFound},
      {G_RESOLVER_ERROR, G_RESOLVER_ERROR_TEMPORARY_FAILURE, PaneFailure::kNameNotFound},
      {G_TLS_ERROR, G_TLS_ERROR_BAD_CERTIFICATE, PaneFailure::kCertificate},
      {G_IO_ERROR, G_IO_ERROR_TIMED_OUT, PaneFailure::kTimedOut},
      {WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED, PaneFailure::kStopped},
      {WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_FAILED, PaneFailure::kOther},
      {WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE,
       PaneFailure::kNotShown},
      {WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_NETWORK, PaneFailure::kNotShown},
  };
  for (const auto& c : cases) {
    GError* error = g_error_new_literal(c.domain, c.code, "x");
    EXPECT_EQ(ClassifyLoadError(error), c.failure) << g_quark_to_string(c.domain) << " " << c.code;
    g_error_free(error);
  }
  // A null error falls into kOther, the same kind as a generic network failure.
  EXPECT_EQ(ClassifyLoadError(nullptr), PaneFailure::kOther);
}

// The address comes from outside: it appears only escaped, and the retry
// link is offered only for a web or file address.
TEST(PaneFailureTest, PageEscapesTheAddressAndOffersARetryForWebAddresses) {
  // `shown` is the escaped form the page must contain, and `retry` says whether the retry link
  // must be there.
  const struct {
    std::string uri;
    std::string shown;  // how the address appears in the page
    bool retry;
  } cases[] = {
      {"http://127.0.0.1:9/a?b=1&c=<script>\"'",
       "http://127.0.0.1:9/a?b=1&amp;c=&lt;script&gt;&quot;&apos;", true},
      {"https://x.invalid/", "https://x.invalid/", true},
      {"file:///tmp/x.htm", "file:///tmp/x.htm", true},
      {"javascript:alert(1)", "javascript:alert(1)", false},
  };
  // Each address must appear escaped: for example, `&`, `<`, `>`, `"` and `'` become `&amp;`,
  // `&lt;`, `&gt;`, `&quot;` and `&apos;`. The raw `<script>` must never appear. The link's href
  // uses the escaped text and is present exactly when `retry` is set, so a javascript: address is
  // shown but gets no link.
  for (const auto& c : cases) {
    const std::string page = FailurePageHtml(PaneFailure::kCannotConnect, c.uri);
    EXPECT_NE(page.find(c.shown), std::string::npos) << c.uri;
    EXPECT_EQ(page.find("<script>"), std::string::npos) << c.uri;
    EXPECT_EQ(page.find("<a href=\"" + c.shown + "\">もう一度読み込む</a>") != std::string::npos,
              c.retry)
        << c.uri;
    EXPECT_NE(page.find("接続できません"), std::string::npos);
  }
  const struct {
    PaneFailure failure;
    const char* title;
  } titles[] = {
      {PaneFailure::kCannotConnect, "<title>接続できません</title>"},
      {PaneFailure::kNameNotFound, "<title>サーバーが見つかりません</title>"},
      {PaneFailure::kCertificate, "<title>証明書を確認できません</title>"},
      {PaneFailure::kTimedOut, "<title>時間切れです</title>"},
      {PaneFailure::kStopped, "<title>読み込みを中止しました</title>"},
      {PaneFailure::kOther, "<title>ページを読み込めません</title>"},
  };
  // Every shown kind has its own title. kNotShown has no entry because no page is built for it.
  for (const auto& t : titles) {
    EXPECT_NE(FailurePageHtml(t.failure, "http://h/").find(t.title), std::string::npos) << t.title;
  }
}

// A function-local static lets the captureless `exists` lambda read the taken names. It outlives
// each test, so the download test assigns it afresh before use.
std::set<std::string>& Taken() {
  static std::set<std::string> taken;
  return taken;
}

// DownloadPath keeps only the last path component, so "../../etc/passwd" becomes passwd. An empty
// name or ".." falls back to "download". A taken name gets " (n)" before its extension, counting
// from 2: with a.txt and "a (2).txt" taken, a.txt becomes "a (3).txt", and noext becomes "noext
// (2)".
TEST(PaneFailureTest, DownloadPathStaysInTheFolderAndNeverOverwrites) {
  Taken() = {"/dl/a.txt", "/dl/a (2).txt", "/dl/noext"};
  auto exists = [](const std::string& p) { return Taken().count(p) > 0; };
  const struct {
    std::string suggested, path;
  } cases[] = {
      {"report.pdf", "/dl/report.pdf"}, {"a.txt", "/dl/a (3).txt"},
      {"noext", "/dl/noext (2)"},       {"../../etc/passwd", "/dl/passwd"},
      {"/abs/dir/b.zip", "/dl/b.zip"},  {"", "/dl/download"},
      {"..", "/dl/download"},           {".hidden", "/dl/.hidden"},
  };
  for (const auto& c : cases) EXPECT_EQ(DownloadPath(c.suggested, "/dl", exists), c.path);
  // Only non-emptiness is checked here. PaneStatusE2E compares the folder with the one a real
  // download lands in.
  EXPECT_FALSE(DownloadFolder().empty());
}

// A port on 127.0.0.1 that nothing listens on.
int ClosedPort() {
  // Binding to port 0 (the zeroed sockaddr) lets the kernel pick a free port, and getsockname
  // reads it back. Closing the socket leaves that port with no listener.
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  close(fd);
  return ntohs(a.sin_port);
}

// One ordinary pane shown in a window; `completes_` counts its NavigateComplete2 signals.
class PaneFailureE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    WebKitPane::Options o;
    o.name = "WB1";
    pane_ = std::make_unique<WebKitPane>(o);
    pane_->signal_navigate_complete2().connect([this] { ++completes_; });
    window_.set_child(*pane_->widget());
    window_.set_default_size(600, 400);
    window_.present();
  }
  // The pane's widget is taken out of the window before the pane is released, and the window is
  // destroyed last.
  void TearDown() override {
    window_.unset_child();
    pane_.reset();
    window_.destroy();
  }
  Gtk::Window window_;
  std::unique_ptr<WebKitPane> pane_;
  int completes_ = 0;
};

// A closed port and a host name that cannot exist: the pane shows the
// reader's page (its title says what failed) under the address asked for,
// and reports no arrival, so the band is not filled from it. The page after
// it arrives as usual.
TEST_F(PaneFailureE2E, FailedLoadShowsTheReadersPageAndIsNoArrival) {
  // A closed loopback port is refused, giving 接続できません. The reserved .invalid domain never
  // resolves, giving サーバーが見つかりません.
  const struct {
    std::string uri;
    std::u16string title;
  } cases[] = {
      {"http://127.0.0.1:" + std::to_string(ClosedPort()) + "/hikoshima/123456_7.html",
       u"接続できません"},
      {"http://mirune-test.invalid/hikoshima/123456_7.html", u"サーバーが見つかりません"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.uri);
    // The counter is reset per case so the zero check covers only this case's failed load.
    completes_ = 0;
    pane_->Navigate(FromUtf8(c.uri));
    ASSERT_TRUE(WaitFor([&] { return pane_->LocationName() == c.title; }, std::chrono::seconds(30)))
        << ToUtf8(pane_->LocationName());
    EXPECT_EQ(pane_->LocationURL(), FromUtf8(c.uri));
    // The pump gives any late NavigateComplete2 from the failed load time to arrive before the
    // count is checked.
    Pump(std::chrono::milliseconds(300));
    EXPECT_EQ(completes_, 0);
    // A later real page must still report exactly one arrival, so a failure does not stop later
    // reporting.
    pane_->Navigate(HelpPage("index.htm"));
    ASSERT_TRUE(WaitFor([&] { return completes_ == 1; }));
    EXPECT_EQ(pane_->LocationURL(), HelpPage("index.htm"));
  }
}

// What the status bar is told: a download's place, and that nothing on the
// desktop opens a playlist a hand-over pane was sent to.
class PaneStatusE2E : public ::testing::Test {
 protected:
  // Every status text is kept in order as UTF-8, so a test can look for a message among all those
  // said.
  void Make(bool hand_over) {
    WebKitPane::Options o;
    o.name = hand_over ? "WBtmp" : "WB1";
    o.hand_over = hand_over;
    pane_ = std::make_unique<WebKitPane>(o);
    pane_->signal_status_text().connect(
        [this](const std::u16string& text) { said_.push_back(ToUtf8(text)); });
    window_.set_child(*pane_->widget());
    window_.present();
  }
  void TearDown() override {
    window_.unset_child();
    pane_.reset();
    window_.destroy();
  }
  // `rfind(start, 0) == 0` tests whether a message begins with `start`.
  bool Said(const std::string& start) {
    for (const std::string& s : said_) {
      if (s.rfind(start, 0) == 0) return true;
    }
    return false;
  }
  Gtk::Window window_;
  std::unique_ptr<WebKitPane> pane_;
  std::vector<std::string> said_;
  LoopbackServer server_;
};

TEST_F(PaneStatusE2E, DownloadGoesToTheDownloadFolderAndTheStatusBarSaysWhere) {
  // The attachment header makes the pane download the body rather than show it. The suggested file
  // name then goes through the same naming as DownloadPath.
  server_.server().Get("/file.txt", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("Content-Disposition", "attachment; filename=\"mirune-dl-test.txt\"");
    res.set_content("saved bytes", "application/octet-stream");
  });
  ASSERT_TRUE(server_.Start());
  Make(false);
  pane_->Navigate(FromUtf8(server_.url("/file.txt")));
  ASSERT_TRUE(WaitFor([&] { return Said("保存しました: "); }, std::chrono::seconds(20)));
  std::string path;
  // The path is whatever follows the "保存しました: " prefix in the last such message.
  for (const std::string& s : said_) {
    if (s.rfind("保存しました: ", 0) == 0) path = s.substr(std::string("保存しました: ").size());
  }
  // g_path_get_dirname returns a new string, released with g_free by the unique_ptr.
  std::unique_ptr<gchar, decltype(&g_free)> folder(g_path_get_dirname(path.c_str()), &g_free);
  EXPECT_EQ(std::string(folder.get()), DownloadFolder());
  gchar* bytes = nullptr;
  ASSERT_TRUE(g_file_get_contents(path.c_str(), &bytes, nullptr, nullptr)) << path;
  EXPECT_STREQ(bytes, "saved bytes");
  g_free(bytes);
  // The downloaded file is removed from the real download folder after its bytes are checked.
  g_remove(path.c_str());
}

TEST_F(PaneStatusE2E, PlaylistWithNoPlayerIsSaidInTheStatusBar) {
  // The test expects the "no application" message, so it is skipped when the desktop has a handler
  // for the playlist type or for http, since a launch could then succeed.
  if (g_app_info_get_default_for_type("audio/x-pn-realaudio", TRUE) ||
      g_app_info_get_default_for_uri_scheme("http")) {
    GTEST_SKIP() << "this desktop has a player or a web browser";
  }
  Make(true);
  // The .ram extension alone makes the hand-over pane give the address away. The message must name
  // the type audio/x-pn-realaudio and the address.
  pane_->Navigate(u"http://127.0.0.1:9/station.ram");
  ASSERT_TRUE(WaitFor([&] { return !said_.empty(); }, std::chrono::seconds(10)));
  EXPECT_EQ(said_.back(),
            "再生するアプリケーションが見つかりません（audio/x-pn-realaudio）: "
            "http://127.0.0.1:9/station.ram");
}

}  // namespace
}  // namespace mirune::testing
