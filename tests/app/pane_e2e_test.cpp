// SPDX-License-Identifier: GPL-3.0-or-later
// The WebKit pane: notifications, history, replaced navigations, the
// default code page, new windows and the hand-over pane.
#include <gtest/gtest.h>
#include <gtkmm/window.h>
#include <webkit/webkit.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "common/utf.h"
#include "platform/webkit_pane.h"
#include "tests/app/e2e_util.h"

namespace mirune::testing {
namespace {

struct Launch {
  std::string uri, mime;
};

class PaneTest : public ::testing::Test {
 protected:
  void SetUp() override { Make(false); }
  void TearDown() override {
    window_.unset_child();
    pane_.reset();
    window_.destroy();
  }
  void Make(bool hand_over) {
    if (pane_) window_.unset_child();
    WebKitPane::Options o;
    o.name = hand_over ? "WBtmp" : "WB1";
    o.hand_over = hand_over;
    o.own_pages = own_pages_;
    o.launch = [this](const std::string& uri, const std::string& mime) {
      launches_.push_back({uri, mime});
    };
    pane_ = std::make_unique<WebKitPane>(o);
    completes_ = 0;
    progress_.clear();
    pane_->signal_navigate_complete2().connect([this] { ++completes_; });
    pane_->signal_progress_change().connect([this](int32_t p, int32_t max) {
      progress_.push_back({p, max});
    });
    window_.set_child(*pane_->widget());
    window_.set_default_size(600, 400);
    window_.present();
  }
  // Waits for the next NavigateComplete2.
  bool NextComplete(std::chrono::milliseconds time = std::chrono::seconds(10)) {
    int before = completes_;
    return WaitFor([&] { return completes_ > before; }, time);
  }
  bool Load(const std::string& page) {
    pane_->Navigate(HelpPage(page));
    return NextComplete();
  }

  Gtk::Window window_;
  std::unique_ptr<WebKitPane> pane_;
  int completes_ = 0;
  std::vector<std::pair<int32_t, int32_t>> progress_;
  std::vector<Launch> launches_;
  LocalPages own_pages_;
};

TEST_F(PaneTest, CompletionProgressAndTitleOfAShiftJisPage) {
  ASSERT_TRUE(Load("index.htm"));
  EXPECT_EQ(pane_->LocationURL(), HelpPage("index.htm"));
  // The page declares no character set: its CP932 title reads right only
  // when the pane decodes such pages as Shift_JIS.
  EXPECT_TRUE(WaitFor([&] { return pane_->LocationName() == u"みるねの使い方"; }))
      << ToUtf8(pane_->LocationName());
  ASSERT_TRUE(WaitFor([&] { return !progress_.empty() && progress_.back().second == 0; }));
  bool some_progress = false;
  for (auto [p, max] : progress_) some_progress |= max == 10000 && p > 0 && p <= 10000;
  EXPECT_TRUE(some_progress);
  EXPECT_EQ(completes_, 1);
}

TEST_F(PaneTest, LocalPageWithoutTitleIsNamedByItsFile) {
  ASSERT_TRUE(Load("white.htm"));
  Pump(std::chrono::milliseconds(200));
  EXPECT_EQ(pane_->LocationName(), u"white.htm");
}

TEST_F(PaneTest, BackAndForwardAcrossTwoNavigations) {
  EXPECT_FALSE(pane_->GoBack());
  EXPECT_FALSE(pane_->GoForward());
  ASSERT_TRUE(Load("index2.htm"));
  ASSERT_TRUE(Load("chat.htm"));
  EXPECT_FALSE(pane_->GoForward());
  ASSERT_TRUE(pane_->GoBack());
  ASSERT_TRUE(NextComplete());
  EXPECT_EQ(pane_->LocationURL(), HelpPage("index2.htm"));
  EXPECT_FALSE(pane_->GoBack());
  ASSERT_TRUE(pane_->GoForward());
  ASSERT_TRUE(NextComplete());
  EXPECT_EQ(pane_->LocationURL(), HelpPage("chat.htm"));
  EXPECT_FALSE(pane_->GoForward());
}

// The list command shows a waiting page, fetches (the main loop does not
// run meanwhile) and then shows the list: only the last navigation is
// reported.
TEST_F(PaneTest, ANavigationReplacedInTheSameHandlerIsNotReported) {
  ASSERT_TRUE(Load("index2.htm"));
  pane_->Navigate(HelpPage("wait_hiko.htm"));
  pane_->Navigate(HelpPage("chat.htm"));
  ASSERT_TRUE(NextComplete());
  Pump(std::chrono::milliseconds(500));
  EXPECT_EQ(completes_, 2);
  EXPECT_EQ(pane_->LocationURL(), HelpPage("chat.htm"));

  // The waiting page's load has begun before the handler blocks.
  progress_.clear();
  pane_->Navigate(HelpPage("wait_hiko.htm"));
  ASSERT_TRUE(WaitFor([&] { return !progress_.empty(); }));
  g_usleep(300 * 1000);  // a fetch that blocks the UI thread
  pane_->Navigate(HelpPage("index.htm"));
  ASSERT_TRUE(NextComplete());
  Pump(std::chrono::milliseconds(500));
  EXPECT_EQ(completes_, 3);
  EXPECT_EQ(pane_->LocationURL(), HelpPage("index.htm"));
}

// Nothing listens at this port; no request is made to it.
constexpr char kElsewhere[] = "http://127.0.0.1:45678/";

TEST_F(PaneTest, NewWindowRequestsGoToTheDefaultBrowser) {
  // The test's pages are loaded straight into the engine at "file:///",
  // which stands for one of the reader's own local pages.
  own_pages_.files = {"/"};
  Make(false);
  WebKitSettings* settings = webkit_web_view_get_settings(pane_->view());
  webkit_settings_set_javascript_can_open_windows_automatically(settings, TRUE);
  const std::string link = "<body style='margin:0'><a id=a href='" + std::string(kElsewhere) +
                           "blank.html' target=_blank style='display:block;height:300px'>link</a>";
  struct Case {
    const char* what;
    std::string page;
    const char* pointer;  // a real click by xdotool at the window's 0,0
    std::string opened;
  } cases[] = {
      {"script", "<script>window.open('" + std::string(kElsewhere) + "opened.html')</script>",
       nullptr, std::string(kElsewhere) + "opened.html"},
      {"script asking for a local file first",
       "<script>window.open('file:///etc/hostname');window.open('" + std::string(kElsewhere) +
           "opened.html')</script>",
       nullptr, std::string(kElsewhere) + "opened.html"},
      {"scripted click", link + "<script>document.getElementById('a').click()</script>", nullptr,
       std::string(kElsewhere) + "blank.html"},
      {"user's click", link, "xdotool mousemove 40 40 sleep 0.3 click 1",
       std::string(kElsewhere) + "blank.html"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.pointer && !g_find_program_in_path("xdotool")) continue;
    launches_.clear();
    webkit_web_view_load_html(pane_->view(), c.page.c_str(), "file:///");
    if (c.pointer) {
      ASSERT_TRUE(NextComplete());
      Pump(std::chrono::milliseconds(300));
      ASSERT_TRUE(g_spawn_command_line_async(c.pointer, nullptr));
    }
    ASSERT_TRUE(WaitFor([&] { return !launches_.empty(); }));
    Pump(std::chrono::milliseconds(300));
    ASSERT_EQ(launches_.size(), 1u);
    EXPECT_EQ(launches_[0].uri, c.opened);
    EXPECT_EQ(launches_[0].mime, "");
    // The pane itself stays on the page with the link.
    EXPECT_EQ(pane_->LocationURL(), u"file:///");
  }
}

TEST_F(PaneTest, HandOverPaneGivesPlaylistsToTheirApplication) {
  Make(true);
  EXPECT_FALSE(pane_->Visible());
  pane_->Navigate(u"http://127.0.0.1:45678/radio/ram/1.ram");
  ASSERT_TRUE(WaitFor([&] { return !launches_.empty(); }));
  EXPECT_EQ(launches_[0].uri, "http://127.0.0.1:45678/radio/ram/1.ram");
  EXPECT_EQ(launches_[0].mime, "audio/x-pn-realaudio");

  // An address without a known extension is handed over with the type the
  // server gives.
  LoopbackServer server;
  server.server().Get("/play", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("http://127.0.0.1:9/stream\n", "audio/x-scpls");
  });
  ASSERT_TRUE(server.Start());
  launches_.clear();
  pane_->Navigate(FromUtf8(server.url("/play")));
  ASSERT_TRUE(WaitFor([&] { return !launches_.empty(); }));
  EXPECT_EQ(launches_[0].uri, server.url("/play"));
  EXPECT_EQ(launches_[0].mime, "audio/x-scpls");
  Pump();
  EXPECT_EQ(completes_, 0);
  EXPECT_FALSE(pane_->Visible());
}

// The list page is a local file whose content comes from the BBS. Its
// script may send the pane to the reader's own pages, and to no other local
// file; and it reads no local file itself.
class LocalPagePolicyTest : public PaneTest {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("mirune_pane_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::ofstream(Path("comment.htm")) << "<html><body>reply form</body></html>";
    std::ofstream(Path("secret.txt")) << "not for pages";
    std::filesystem::create_directories(dir_ / "help");
    std::ofstream(Path("help/index2.htm")) << "<html><body>help</body></html>";
    own_pages_ = LocalPages{{Path("wb1.htm"), Path("comment.htm")}, {Path("help")}};
    Make(false);
  }
  void TearDown() override {
    PaneTest::TearDown();
    std::filesystem::remove_all(dir_);
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  // A list page whose script sends the pane to `target` once it has loaded,
  // and notes in its title whether it could read the secret file.
  void WriteListPage(const std::u16string& target) {
    std::ofstream(Path("wb1.htm"))
        << "<html><head><title>list</title></head><body><script>"
           "var x = new XMLHttpRequest();"
           "try { x.open('GET', '"
        << ToUtf8(FileUri(Path("secret.txt")))
        << "', false); x.send(); document.title = 'read:' + x.responseText; }"
           "catch (e) { document.title = 'not read'; }"
           "setTimeout(function () { location.href = '"
        << ToUtf8(target) << "'; }, 100);</script></body></html>";
  }
  std::filesystem::path dir_;
};

TEST_F(LocalPagePolicyTest, AListPageCannotSendThePaneToAnotherLocalFile) {
  const struct {
    const char* name;
    std::u16string target;
    bool goes;
  } cases[] = {
      {"a file outside the reader's pages", FileUri(Path("secret.txt")), false},
      {"a system file", u"file:///etc/passwd", false},
      {"climbing out of the help folder", FileUri(Path("help")) + u"/../secret.txt", false},
      {"the reply form", FileUri(Path("comment.htm")), true},
      {"a help page", FileUri(Path("help/index2.htm")), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteListPage(c.target);
    pane_->Navigate(FromUtf8(Path("wb1.htm")));
    ASSERT_TRUE(NextComplete());
    EXPECT_TRUE(WaitFor([&] { return pane_->LocationName() == u"not read"; }))
        << ToUtf8(pane_->LocationName());
    if (c.goes) {
      ASSERT_TRUE(NextComplete());
      EXPECT_EQ(pane_->LocationURL(), c.target);
    } else {
      EXPECT_FALSE(NextComplete(std::chrono::milliseconds(1500)));
      EXPECT_EQ(pane_->LocationURL(), FileUri(Path("wb1.htm")));
    }
  }
  WebKitSettings* settings = webkit_web_view_get_settings(pane_->view());
  EXPECT_FALSE(webkit_settings_get_allow_file_access_from_file_urls(settings));
  EXPECT_FALSE(webkit_settings_get_allow_universal_access_from_file_urls(settings));
}

}  // namespace
}  // namespace mirune::testing
