// SPDX-License-Identifier: GPL-3.0-or-later
// Zoom and find in the real panes of the main window: the zoom steps by
// key, the pane with the focus, the main pane's level remembered across a
// restart; the find bar's count, next, previous, wrap-around, no match and
// Esc, on a small page.
#include <gtest/gtest.h>
#include <webkit/webkit.h>

#include <fstream>
#include <string>

#include "common/utf.h"
#include "core/state_file.h"
#include "platform/pane_zoom.h"
#include "tests/app/pane_tools_fixture.h"
#include "tests/e2e_support/page_script.h"

namespace mirune::testing {
namespace {

TEST_F(PaneToolsE2E, KeysStepThePaneWithTheFocusThroughTheTable) {
  MainWindow& w = StartReal();
  EXPECT_DOUBLE_EQ(Zoom(w, 1), 1.0);
  const struct {
    const char* keys;
    double main;
  } steps[] = {
      {"<Control>plus", 1.1},  {"<Control>equal", 1.2},       {"<Control>KP_Add", 1.33},
      {"<Control>minus", 1.2}, {"<Control>KP_Subtract", 1.1}, {"<Control>0", 1.0},
      {"<Control>minus", 0.9}, {"<Control>minus", 0.8},       {"<Control>minus", 0.67},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.keys);
    ASSERT_TRUE(PressShortcut(w, s.keys));
    EXPECT_NEAR(Zoom(w, 1), s.main, 1e-6);
    EXPECT_DOUBLE_EQ(Zoom(w, 2), 1.0);
  }
  // The ends of the table hold.
  for (int i = 0; i < 20; ++i) PressShortcut(w, "<Control>minus");
  EXPECT_NEAR(Zoom(w, 1), 0.3, 1e-6);
  for (int i = 0; i < 20; ++i) PressShortcut(w, "<Control>plus");
  EXPECT_NEAR(Zoom(w, 1), 3.0, 1e-6);
  PressShortcut(w, "<Control>0");

  // The lower pane with the focus zooms alone; its level is not remembered.
  Pane(w, 2).grab_focus();
  ASSERT_TRUE(FocusIn(w, Pane(w, 2)));
  PressShortcut(w, "<Control>plus");
  PressShortcut(w, "<Control>plus");
  EXPECT_NEAR(Zoom(w, 2), 1.2, 1e-6);
  EXPECT_DOUBLE_EQ(Zoom(w, 1), 1.0);
  EXPECT_DOUBLE_EQ(ReadMainPaneZoom(app_dir()).value_or(-1), 1.0);
  PressShortcut(w, "<Control>0");
  EXPECT_DOUBLE_EQ(Zoom(w, 2), 1.0);
}

TEST_F(PaneToolsE2E, TheMainPanesLevelIsRememberedAcrossARestart) {
  {
    MainWindow& w = StartReal();
    PressShortcut(w, "<Control>plus");
    PressShortcut(w, "<Control>plus");
    EXPECT_NEAR(Zoom(w, 1), 1.2, 1e-6);
    window_.reset();
  }
  EXPECT_NEAR(ReadMainPaneZoom(app_dir()).value_or(-1), 1.2, 1e-6);
  // The settings file keeps its five lines; the level is not among them.
  EXPECT_EQ(ReadBytes("mirune.ini").find("1.2"), std::string::npos);
  MainWindow& again = StartReal();
  EXPECT_NEAR(Zoom(again, 1), 1.2, 1e-6);
  EXPECT_DOUBLE_EQ(Zoom(again, 2), 1.0);
  PressShortcut(again, "<Control>minus");
  EXPECT_NEAR(ReadMainPaneZoom(app_dir()).value_or(-1), 1.1, 1e-6);
}

// The id of the element holding the page's selection (the match the find
// bar went to), through the page's own script.
std::string SelectedId(Gtk::Widget& pane) {
  return PageScriptText(WEBKIT_WEB_VIEW(pane.gobj()),
                        "(() => { const s = window.getSelection(); "
                        "return s.rangeCount ? s.anchorNode.parentElement.id + ':' + s.toString() "
                        ": ''; })()",
                        std::chrono::seconds(10))
      .value_or("");
}

TEST_F(PaneToolsE2E, FindBarCountsAndWalksTheMatchesAroundThePage) {
  MainWindow& w = StartReal();
  {
    std::ofstream page(path("find.html"), std::ios::binary);
    page << "<!DOCTYPE html><meta charset=utf-8><title>find</title><body>"
            "<p><b id=a1>apple</b> banana <b id=a2>Apple</b> cherry</p>"
            "<p>りんご <b id=a3>APPLE</b> pie</p></body>";
  }
  w.controls().WB1->Navigate(FromUtf8(path("find.html")));
  ASSERT_TRUE(WaitFor([&] { return w.controls().WB1->LocationName() == u"find"; }));
  Pump(std::chrono::milliseconds(300));

  FindBar& bar = w.find_bar();
  EXPECT_FALSE(bar.shown());
  ASSERT_TRUE(PressShortcut(w, "<Control>f"));
  EXPECT_TRUE(bar.shown());
  EXPECT_TRUE(FocusIn(w, bar.entry()));
  EXPECT_EQ(gtk_accessible_get_accessible_role(GTK_ACCESSIBLE(bar.count().gobj())),
            GTK_ACCESSIBLE_ROLE_STATUS);

  auto count_is = [&](const std::string& text) {
    return WaitFor([&] { return bar.count().get_text().raw() == text; }, std::chrono::seconds(5));
  };
  // Searching as you type, ignoring case.
  bar.entry().set_text("apple");
  ASSERT_TRUE(count_is("1 / 3")) << bar.count().get_text().raw();
  EXPECT_EQ(SelectedId(Pane(w, 1)), "a1:apple");
  const struct {
    const char* keys;  // nullptr: Enter in the box
    const char* count;
    const char* selected;
  } steps[] = {
      {"F3", "2 / 3", "a2:Apple"},
      {"<Control>g", "3 / 3", "a3:APPLE"},
      {nullptr, "1 / 3", "a1:apple"},      // past the last: around to the first
      {"<Shift>F3", "3 / 3", "a3:APPLE"},  // before the first: around to the last
      {"<Control><Shift>g", "2 / 3", "a2:Apple"},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.keys ? s.keys : "Enter");
    if (s.keys) {
      ASSERT_TRUE(PressShortcut(w, s.keys));
    } else {
      g_signal_emit_by_name(bar.entry().gobj(), "activate");
    }
    ASSERT_TRUE(count_is(s.count)) << bar.count().get_text().raw();
    EXPECT_EQ(SelectedId(Pane(w, 1)), s.selected);
  }

  // No match.
  bar.entry().set_text("durian");
  ASSERT_TRUE(count_is("一致なし")) << bar.count().get_text().raw();
  EXPECT_TRUE(bar.entry().has_css_class("error"));
  bar.entry().set_text("りんご");
  ASSERT_TRUE(count_is("1 / 1")) << bar.count().get_text().raw();
  EXPECT_FALSE(bar.entry().has_css_class("error"));

  // Esc in the bar closes it and gives the focus back to the pane; the
  // page is not stopped.
  ASSERT_TRUE(PressShortcut(w, "Escape"));
  EXPECT_FALSE(bar.shown());
  EXPECT_TRUE(FocusIn(w, Pane(w, 1)));
  EXPECT_EQ(w.controls().WB1->LocationName(), u"find");
  // Opened again, the bar holds its text and searches it anew.
  ASSERT_TRUE(PressShortcut(w, "<Control>f"));
  EXPECT_EQ(bar.entry().get_text(), "りんご");
  ASSERT_TRUE(count_is("1 / 1"));
  // With the focus outside the bar, Esc is 読込中止 again.
  Pane(w, 1).grab_focus();
  ASSERT_TRUE(PressShortcut(w, "Escape"));
  EXPECT_TRUE(bar.shown());
}

}  // namespace
}  // namespace mirune::testing
