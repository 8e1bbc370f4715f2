// SPDX-License-Identifier: GPL-3.0-or-later
// The reading aids in the real window with real WebKit panes, against a
// small BBS whose markup differs from the demo BBS's: new comments marked
// and scrolled to with 「新着 N」 in the band, reply-anchor pop-ups and the
// mute list (context menu, dialog, after a restart).
#include "tests/reading/aids_e2e_fixture.h"

namespace mirune::aids_e2e {
namespace {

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

// A page that breaks its own pattern halfway is read comment by comment
// instead: the new ones are still exactly 3 and 4.
TEST_F(ReadingAidsE2e, APageThatBreaksItsPatternIsStillReadRight) {
  Open(bbs_.base());
  OpenThread("/hikoshima/200003_2.html");
  OpenThread("/hikoshima/200003_4.html");
  ASSERT_TRUE(WaitFor([&] { return NewLabel() == u"新着 2"; }, kTimeout)) << ToUtf8(NewLabel());
  EXPECT_EQ(EvalOr(wb1_,
                   "[...document.querySelectorAll('.mirune-new-badge')]"
                   ".map(b => b.nextSibling.textContent.slice(0, 6)).join()"),
            "投稿番号：3,投稿番号：4");
  // Nothing outside comments 3 and 4 is marked.
  EXPECT_EQ(EvalOr(wb1_,
                   "[...document.querySelectorAll('p')].map(p => "
                   "p.querySelectorAll('.mirune-new').length).join()"),
            "0,0,3,0");  // 3: its text, the <br>, 4: its text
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

}  // namespace
}  // namespace mirune::aids_e2e
