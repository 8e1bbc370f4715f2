// The reading aids in the real window with real WebKit panes, against a
// small BBS whose markup differs from the demo BBS's: new comments marked
// and scrolled to with 「新着 N」 in the band, reply-anchor pop-ups, the mute
// list, drafts that survive a kill, the unencodable-character warning of the
// reply form, and a hostile page that tries to reach the reader.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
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
#include "tests/fakes/fakes.h"
#include "tests/reading/aids_fixture.h"

extern char** environ;

namespace mirune {
namespace {

namespace fs = std::filesystem;
using testing::WaitFor;

constexpr auto kTimeout = std::chrono::seconds(30);
constexpr char kChildDirVar[] = "MIRUNE_DRAFT_CHILD_DIR";
constexpr char kChildBaseVar[] = "MIRUNE_DRAFT_CHILD_BASE";

WebKitWebView* ViewOf(BrowserPane& pane) { return WEBKIT_WEB_VIEW(pane.widget()->gobj()); }

bool Idle(WebKitWebView* view, const std::string& uri_part) {
  const char* uri = webkit_web_view_get_uri(view);
  return uri && std::string(uri).find(uri_part) != std::string::npos &&
         !webkit_web_view_is_loading(view);
}

// A script's result as text, run in the page's own world; nullopt on a
// failure.
std::optional<std::string> Eval(WebKitWebView* view, const std::string& script) {
  struct Done {
    bool finished = false;
    std::optional<std::string> text;
  } done;
  webkit_web_view_evaluate_javascript(
      view, script.c_str(), -1, nullptr, nullptr, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        auto* d = static_cast<Done*>(data);
        JSCValue* value =
            webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
        if (value) {
          char* text = jsc_value_to_string(value);
          d->text = text ? text : "";
          g_free(text);
          g_object_unref(value);
        }
        d->finished = true;
      },
      &done);
  WaitFor([&] { return done.finished; }, kTimeout);
  return done.text;
}

std::string EvalOr(WebKitWebView* view, const std::string& script) {
  return Eval(view, script).value_or("<failed>");
}

std::string FileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The table row that holds comment n's marker, in the page's script.
std::string RowOf(int n) {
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
    window_.reset();
    if (!getenv(kChildDirVar)) fs::remove_all(dir_);
  }

  void Open(const std::u16string& base) {
    window_.reset();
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

TEST_F(ReadingAidsE2e, NewCommentsAreMarkedAndScrolledTo) {
  Open(bbs_.base());
  // First visit, read up to 20: nothing marked, the page stays at the top.
  OpenThread("/hikoshima/200001_20.html");
  EXPECT_EQ(EvalOr(wb1_, "document.querySelectorAll('.mirune-new').length"), "0");
  EXPECT_EQ(EvalOr(wb1_, "window.scrollY"), "0");
  EXPECT_EQ(NewLabel(), u"");

  // The thread now has 30 comments: 21-30 are new, the page shows 21 at
  // the top and the band says 新着 10.
  OpenThread("/hikoshima/200001_30.html");
  ASSERT_TRUE(WaitFor([&] { return NewLabel() == u"新着 10"; }, kTimeout))
      << ToUtf8(NewLabel()) << "|" << ToUtf8(GetText(*window_->controls().txtLastCommentNo)) << "|"
      << EvalOr(wb1_, "document.querySelectorAll('.mirune-new').length");
  EXPECT_EQ(GetText(*window_->controls().txtLastCommentNo), u"20");
  for (int n : {1, 20}) {
    EXPECT_EQ(EvalOr(wb1_, RowOf(n) + ".classList.contains('mirune-new')"), "false") << n;
  }
  for (int n : {21, 25, 30}) {
    EXPECT_EQ(EvalOr(wb1_, RowOf(n) + ".classList.contains('mirune-new')"), "true") << n;
    EXPECT_EQ(EvalOr(wb1_, RowOf(n) + ".textContent.includes('新着')"), "true") << n;
  }
  EXPECT_EQ(EvalOr(wb1_, "Math.abs(Math.round(" + RowOf(21) + ".getBoundingClientRect().top))"),
            "0");
  testing::SaveWindowPng(GTK_WIDGET(window_->gobj()),
                         std::string(MIRUNE_SCREENSHOT_DIR) + "reading_new_comments.png");

  // A page under the BBS without 投稿番号, and a thread page of another
  // site (the same host, another port): both untouched.
  testing::AidsFixtureBbs other;
  ASSERT_TRUE(other.Start());
  for (const std::u16string& url :
       {bbs_.url("/plain.html"), other.url("/hikoshima/200001_30.html")}) {
    window_->controls().WB1->Navigate(url);
    ASSERT_TRUE(WaitFor([&] { return Idle(wb1_, ToUtf8(url)); }, kTimeout));
    testing::Pump(std::chrono::milliseconds(500));
    EXPECT_EQ(EvalOr(wb1_, "document.querySelectorAll('[class*=mirune]').length"), "0")
        << ToUtf8(url);
    EXPECT_EQ(NewLabel(), u"");
  }
}

TEST_F(ReadingAidsE2e, AnchorPopUpsCopyTheComments) {
  Open(bbs_.base());
  OpenThread("/hikoshima/200001_30.html");
  const std::string anchor =
      "[...document.querySelectorAll('a.mirune-anchor')].find(a => "
      "a.textContent === ";
  const std::string hover = ".dispatchEvent(new MouseEvent('mouseover', {bubbles: true}))";
  const std::string popups = "document.querySelectorAll('.mirune-popup')";

  // >>3: comment 3, whose markup-looking text stays text.
  ASSERT_TRUE(Eval(wb1_, anchor + "'>>3')" + hover));
  EXPECT_EQ(EvalOr(wb1_, popups + ".length"), "1");
  const std::string text3 = EvalOr(wb1_, popups + "[0].textContent");
  EXPECT_NE(text3.find("コメント3の本文です。 <b>太字ではない</b> &amp;"), std::string::npos)
      << text3;
  EXPECT_EQ(EvalOr(wb1_, popups + "[0].querySelector('b') === null"), "true");
  // ＞＞4 is an anchor as well.
  EXPECT_EQ(EvalOr(wb1_, anchor + "'＞＞4').dataset.from"), "4");

  // >>5-6: both comments; >>99: not on the page.
  ASSERT_TRUE(Eval(wb1_, anchor + "'>>5-6')" + hover));
  const std::string range = EvalOr(wb1_, popups + "[0].textContent");
  EXPECT_NE(range.find("コメント5の本文"), std::string::npos) << range;
  EXPECT_NE(range.find("コメント6の本文"), std::string::npos) << range;
  EXPECT_EQ(range.find("コメント7の本文"), std::string::npos) << range;
  ASSERT_TRUE(Eval(wb1_, anchor + "'>>99')" + hover));
  EXPECT_NE(EvalOr(wb1_, popups + "[0].textContent").find(">>99 はこのページにありません"),
            std::string::npos);

  // A pop-up's own anchor opens a second one over it.
  ASSERT_TRUE(Eval(wb1_, anchor + "'>>5-6')" + hover));
  ASSERT_TRUE(Eval(wb1_, "[..." + popups +
                             "[0].querySelectorAll('a.mirune-anchor')].find(a => "
                             "a.textContent === '>>3')" +
                             hover));
  EXPECT_EQ(EvalOr(wb1_, popups + ".length"), "2");
  EXPECT_NE(EvalOr(wb1_, popups + "[1].textContent").find("コメント3の本文"), std::string::npos);

  // Esc (the window's 読込中止) closes them.
  gtk_widget_activate_action(GTK_WIDGET(window_->gobj()), "win.stop", nullptr);
  EXPECT_TRUE(WaitFor([&] { return EvalOr(wb1_, popups + ".length") == "0"; }, kTimeout));
}

TEST_F(ReadingAidsE2e, MutedCommentsCollapseAtOnceAndAfterARestart) {
  Open(bbs_.base());
  OpenThread("/hikoshima/200001_30.html");
  ReadingAidsHome* home = window_->aids_home();
  ASSERT_NE(home, nullptr);
  const std::string hidden = ".classList.contains('mirune-muted')";

  // Added (as the context menu does): comment 8 collapses to （NG）.
  ASSERT_TRUE(home->mute().Add("禁句"));
  ASSERT_TRUE(WaitFor([&] { return EvalOr(wb1_, RowOf(8) + hidden) == "true"; }, kTimeout));
  EXPECT_EQ(EvalOr(wb1_, RowOf(9) + hidden), "false");
  EXPECT_EQ(EvalOr(wb1_, "document.querySelector('.mirune-ng').textContent"), "（NG）");
  // Clicking （NG） shows it again.
  ASSERT_TRUE(Eval(wb1_, "document.querySelector('.mirune-ng').click(); 1"));
  EXPECT_TRUE(WaitFor([&] { return EvalOr(wb1_, RowOf(8) + hidden) == "false"; }, kTimeout));

  // The dialog: an entry added there applies at once; removing one too.
  {
    MuteDialog dialog(home->mute(), window_.get());
    dialog.entry().set_text("名無し2");
    dialog.Add();
    ASSERT_TRUE(WaitFor([&] { return EvalOr(wb1_, RowOf(2) + hidden) == "true"; }, kTimeout));
    EXPECT_EQ(EvalOr(wb1_, RowOf(20) + hidden), "true");  // 名無し20 holds it too
    dialog.entries().select_row(*dialog.entries().get_row_at_index(1));
    dialog.RemoveSelected();
    ASSERT_TRUE(WaitFor([&] { return EvalOr(wb1_, RowOf(2) + hidden) == "false"; }, kTimeout));
    EXPECT_EQ(home->mute().entries(), std::vector<std::string>{"禁句"});
  }

  // Another start: the list is read back and applies to the thread.
  Open(bbs_.base());
  OpenThread("/hikoshima/200001_30.html");
  EXPECT_TRUE(WaitFor([&] { return EvalOr(wb1_, RowOf(8) + hidden) == "true"; }, kTimeout));
  EXPECT_NE(FileText(dir_ / "mute.ini").find("禁句"), std::string::npos);
}

// The pane's context menu: with text selected in a comment it offers
// 「NGワードに追加」, which adds the selection; 「NGワードの一覧…」 is offered
// on every BBS page.
TEST_F(ReadingAidsE2e, TheContextMenuAddsTheSelectionToTheMuteList) {
  Open(bbs_.base());
  OpenThread("/hikoshima/200001_30.html");
  const auto items = [&] {
    WebKitContextMenu* menu = webkit_context_menu_new();
    gboolean handled = FALSE;
    g_signal_emit_by_name(wb1_, "context-menu", menu, nullptr, &handled);
    std::vector<std::pair<std::string, GAction*>> found;
    for (GList* l = webkit_context_menu_get_items(menu); l; l = l->next) {
      auto* item = static_cast<WebKitContextMenuItem*>(l->data);
      GAction* action = webkit_context_menu_item_get_gaction(item);
      if (action) found.emplace_back(g_action_get_name(action), action);
    }
    g_object_ref_sink(menu);
    g_object_unref(menu);
    return found;
  };
  // Nothing selected: only the list.
  auto none = items();
  ASSERT_EQ(none.size(), 1u);
  EXPECT_EQ(none[0].first, "mirune-show-mute");
  // A selection, as the aids' script reports it when the menu opens (run
  // here in the aids' own world, where it runs).
  struct Done {
    bool finished = false;
  } done;
  webkit_web_view_evaluate_javascript(
      wb1_,
      "window.webkit.messageHandlers.miruneAids.postMessage({kind: 'selection', text: '名無し7'})",
      -1, "mirune", nullptr, nullptr,
      [](GObject*, GAsyncResult*, gpointer data) { static_cast<Done*>(data)->finished = true; },
      &done);
  ASSERT_TRUE(WaitFor([&] { return done.finished; }, kTimeout));
  auto selected = items();
  ASSERT_EQ(selected.size(), 2u);
  EXPECT_EQ(selected[0].first, "mirune-add-mute");
  g_action_activate(selected[0].second, nullptr);
  EXPECT_EQ(window_->aids_home()->mute().entries(), std::vector<std::string>{"名無し7"});
  EXPECT_TRUE(WaitFor(
      [&] { return EvalOr(wb1_, RowOf(7) + ".classList.contains('mirune-muted')") == "true"; },
      kTimeout));
}

TEST_F(ReadingAidsE2e, UnencodableCharactersAreNamedBeforeSending) {
  Open(bbs_.base());
  OpenThread("/hikoshima/200001_30.html");
  Type("絵文字😀と①と𠮷");
  ASSERT_TRUE(Eval(wb2_, "document.querySelector('input[type=submit]').click(); 1"));
  const std::string alert = "document.querySelector('[role=alert]')";
  ASSERT_TRUE(WaitFor([&] { return EvalOr(wb2_, alert + " !== null") == "true"; }, kTimeout));
  const std::string said = EvalOr(wb2_, alert + ".textContent");
  EXPECT_NE(said.find("😀"), std::string::npos) << said;
  EXPECT_NE(said.find("𠮷"), std::string::npos) << said;
  EXPECT_EQ(said.find("①"), std::string::npos) << said;  // CP932 holds it
  testing::Pump(std::chrono::milliseconds(500));
  EXPECT_EQ(bbs_.posts(), 0);
  // 修正する: nothing sent, the text stays for editing.
  ASSERT_TRUE(Eval(wb2_,
                   "[...document.querySelectorAll('[role=alert] button')].find(b => "
                   "b.textContent === '修正する').click(); 1"));
  EXPECT_EQ(EvalOr(wb2_, alert + " === null"), "true");
  EXPECT_EQ(bbs_.posts(), 0);
  // このまま送信: sent as the engine sends it.
  ASSERT_TRUE(Eval(wb2_, "document.querySelector('input[type=submit]').click(); 1"));
  ASSERT_TRUE(WaitFor([&] { return EvalOr(wb2_, alert + " !== null") == "true"; }, kTimeout));
  ASSERT_TRUE(Eval(wb2_,
                   "[...document.querySelectorAll('[role=alert] button')].find(b => "
                   "b.textContent === 'このまま送信').click(); 1"));
  EXPECT_TRUE(WaitFor([&] { return bbs_.posts() == 1; }, kTimeout));
  // The answer came: the main pane shows the thread again, the lower pane
  // its form.
  ASSERT_TRUE(
      WaitFor([&] { return Idle(wb1_, "200001_30.html") && Idle(wb2_, "comment.htm"); }, kTimeout));
  // A text CP932 holds goes without a word.
  OpenThread("/hikoshima/200002_4.html");
  Type("普通の文①");
  ASSERT_TRUE(Eval(wb2_, "document.querySelector('input[type=submit]').click(); 1"));
  EXPECT_TRUE(WaitFor([&] { return bbs_.posts() == 2; }, kTimeout));
}

TEST_F(ReadingAidsE2e, DraftsAreKeptPerThreadAndDroppedWhenPosted) {
  Open(bbs_.base());
  OpenThread("/hikoshima/200001_30.html");
  const auto typed = std::chrono::steady_clock::now();
  Type("書きかけの返信");
  const fs::path drafts = dir_ / "drafts.ini";
  ASSERT_TRUE(WaitFor([&] { return FileText(drafts).find("書きかけの返信") != std::string::npos; },
                      std::chrono::seconds(5)));
  EXPECT_LE(std::chrono::steady_clock::now() - typed, std::chrono::seconds(1));
  struct stat st {};
  ASSERT_EQ(stat(drafts.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // Another thread's form is empty; back to the first, the text is there.
  OpenThread("/hikoshima/200002_4.html");
  testing::Pump(std::chrono::milliseconds(300));
  EXPECT_TRUE(FormHolds(""));
  OpenThread("/hikoshima/200001_30.html");
  EXPECT_TRUE(WaitFor([&] { return FormHolds("書きかけの返信"); }, kTimeout));

  // Posted and answered with a page: the draft is gone.
  ASSERT_TRUE(Eval(wb2_, "document.querySelector('input[type=submit]').click(); 1"));
  ASSERT_TRUE(WaitFor([&] { return bbs_.posts() == 1; }, kTimeout));
  EXPECT_TRUE(
      WaitFor([&] { return FileText(drafts).find("書きかけ") == std::string::npos; }, kTimeout));
  ASSERT_TRUE(WaitFor([&] { return Idle(wb2_, "comment.htm"); }, kTimeout));
  testing::Pump(std::chrono::milliseconds(300));
  EXPECT_TRUE(FormHolds(""));
}

TEST_F(ReadingAidsE2e, ADraftStaysWhenTheBbsRefusesTheReply) {
  bbs_.set_post_status(500);
  Open(bbs_.base());
  OpenThread("/hikoshima/200001_30.html");
  Type("断られる返信");
  const fs::path drafts = dir_ / "drafts.ini";
  ASSERT_TRUE(WaitFor([&] { return FileText(drafts).find("断られる返信") != std::string::npos; },
                      std::chrono::seconds(5)));
  ASSERT_TRUE(Eval(wb2_, "document.querySelector('input[type=submit]').click(); 1"));
  ASSERT_TRUE(WaitFor([&] { return bbs_.posts() == 1 && Idle(wb2_, "comment.php3"); }, kTimeout));
  testing::Pump(std::chrono::milliseconds(500));
  EXPECT_NE(FileText(drafts).find("断られる返信"), std::string::npos);
  // The main pane stays: nothing was posted.
  EXPECT_TRUE(Idle(wb2_, "comment.php3"));
}

// The child of the next test: types a draft and waits to be killed.
TEST_F(ReadingAidsE2e, DraftChild) {
  if (!getenv(kChildDirVar)) GTEST_SKIP() << "run by DraftsSurviveAKill only";
  base_override_ = FromUtf8(getenv(kChildBaseVar));
  Open(base_override_);
  OpenThread("/hikoshima/200001_30.html");
  Type("強制終了の前に書いた文");
  testing::Pump(std::chrono::seconds(60));
}

TEST_F(ReadingAidsE2e, DraftsSurviveAKill) {
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  const std::string dir_var = std::string(kChildDirVar) + "=" + dir_.string();
  const std::string base_var = std::string(kChildBaseVar) + "=" + ToUtf8(bbs_.base());
  std::vector<std::string> env_text = {dir_var, base_var};
  std::vector<char*> env;
  for (char** e = environ; *e; ++e) env.push_back(*e);
  for (std::string& e : env_text) env.push_back(e.data());
  env.push_back(nullptr);
  std::string filter = "--gtest_filter=ReadingAidsE2e.DraftChild";
  char* argv[] = {const_cast<char*>(self.c_str()), filter.data(), nullptr};
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    execve(self.c_str(), argv, env.data());
    _exit(127);
  }
  const fs::path drafts = dir_ / "drafts.ini";
  const bool written =
      WaitFor([&] { return FileText(drafts).find("強制終了の前に書いた文") != std::string::npos; },
              std::chrono::seconds(60));
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(written);
  EXPECT_TRUE(WIFSIGNALED(status));

  Open(bbs_.base());
  OpenThread("/hikoshima/200001_30.html");
  EXPECT_TRUE(WaitFor([&] { return FormHolds("強制終了の前に書いた文"); }, kTimeout));
}

TEST_F(ReadingAidsE2e, AHostilePageCannotReachTheReader) {
  Open(bbs_.base());
  ReadingAidsHome* home = window_->aids_home();
  ASSERT_TRUE(home->mute().Add("既存の語"));
  home->drafts().Put("hikoshima", "200001", "守られる下書き", 1);
  const std::string mute_before = FileText(dir_ / "mute.ini");
  const std::string drafts_before = FileText(dir_ / "drafts.ini");
  bbs_.set_hostile_page(
      u"<html><head><title>hostile</title></head><body><p>投稿番号 1 攻撃</p><p>投稿番号 2 "
      u">>1</p><form id=\"f\" method=\"POST\" action=\"program/comment.php3\">"
      u"<input name=\"room_name\" value=\"hikoshima\"><input name=\"num\" value=\"200001\">"
      u"</form><script>"
      u"const r = [typeof window.miruneAids, typeof MIRUNE_AIDS_CONFIG];"
      u"const h = window.webkit && window.webkit.messageHandlers;"
      u"r.push(h && h.miruneAids ? 'handler' : 'nohandler');"
      u"for (const m of [{kind:'draftPut', room:'hikoshima', thread:'200001', text:'forged'},"
      u" {kind:'submit', room:'hikoshima', thread:'200001'}, {kind:'draftGet', room:'hikoshima',"
      u" thread:'200001'}]) { try { h.miruneAids.postMessage(m); r.push('sent'); }"
      u" catch (e) { r.push('threw'); } }"
      u"document.title = 'hostile:' + r.join(',');"
      u"window.addEventListener('load', () => setTimeout(() => document.getElementById('f')"
      u".submit(), 300));"
      u"</script></body></html>");
  window_->controls().WB1->Navigate(bbs_.url("/hostile.html"));
  ASSERT_TRUE(
      WaitFor([&] { return EvalOr(wb1_, "document.title").rfind("hostile:", 0) == 0; }, kTimeout));
  EXPECT_EQ(EvalOr(wb1_, "document.title"),
            "hostile:undefined,undefined,nohandler,threw,threw,threw");
  // The page then posts a form itself, as if a reply had been sent: the
  // answer comes, and no draft is dropped.
  ASSERT_TRUE(WaitFor([&] { return bbs_.posts() == 1; }, kTimeout));
  ASSERT_TRUE(WaitFor([&] { return Idle(wb1_, "comment.php3"); }, kTimeout));
  testing::Pump(std::chrono::milliseconds(500));
  EXPECT_EQ(FileText(dir_ / "mute.ini"), mute_before);
  EXPECT_EQ(FileText(dir_ / "drafts.ini"), drafts_before);
  EXPECT_EQ(home->drafts().Get("hikoshima", "200001"), "守られる下書き");
}

}  // namespace
}  // namespace mirune
