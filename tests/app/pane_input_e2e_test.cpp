// SPDX-License-Identifier: GPL-3.0-or-later
// Zoom and find through the X server, as a user's mouse and keyboard
// reach the window. These move the display's one pointer and keyboard
// focus, so they run alone (no other test's window on the display).
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "common/utf.h"
#include "core/state_file.h"
#include "tests/app/pane_tools_fixture.h"

namespace mirune::testing {
namespace {

// Ctrl with the wheel over a pane, as the X server delivers it.
TEST_F(PaneToolsE2E, ControlWheelZoomsThePaneUnderThePointer) {
  MainWindow& w = StartReal();
  Pump(std::chrono::milliseconds(500));
  auto wheel = [&](int x, int y, int button) {
    ASSERT_TRUE(Xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y) +
                        " keydown ctrl click " + std::to_string(button) + " keyup ctrl"));
  };
  // The window sits at (0, 0) without decorations under Xvfb.
  wheel(300, 200, 4);  // up, over the main pane
  EXPECT_NEAR(Zoom(w, 1), 1.1, 1e-6);
  wheel(300, 600, 4);  // over the lower pane
  EXPECT_NEAR(Zoom(w, 2), 1.1, 1e-6);
  wheel(300, 200, 5);  // down
  wheel(300, 200, 5);
  EXPECT_NEAR(Zoom(w, 1), 0.9, 1e-6);
  EXPECT_NEAR(ReadMainPaneZoom(app_dir()).value_or(-1), 0.9, 1e-6);
}

// The same keys typed on the (virtual) keyboard: the window's keys reach
// the bar and the pane through the X server, with no call into the window.
TEST_F(PaneToolsE2E, FindAndZoomFromTheKeyboard) {
  MainWindow& w = StartReal();
  {
    std::ofstream page(path("find.html"), std::ios::binary);
    page << "<!DOCTYPE html><meta charset=utf-8><title>find</title><body>"
            "<p>one two one three one</p></body>";
  }
  w.controls().WB1->Navigate(FromUtf8(path("find.html")));
  ASSERT_TRUE(WaitFor([&] { return w.controls().WB1->LocationName() == u"find"; }));
  Pump(std::chrono::milliseconds(300));
  ASSERT_TRUE(Xdotool("mousemove 300 200 click 1"));  // the focus in the main pane
  FindBar& bar = w.find_bar();
  ASSERT_TRUE(Xdotool("key ctrl+f"));
  ASSERT_TRUE(bar.shown());
  ASSERT_TRUE(Xdotool("type one"));
  auto count_is = [&](const std::string& text) {
    return WaitFor([&] { return bar.count().get_text().raw() == text; }, std::chrono::seconds(5));
  };
  ASSERT_TRUE(count_is("1 / 3")) << bar.count().get_text().raw();
  ASSERT_TRUE(Xdotool("key Return"));
  EXPECT_TRUE(count_is("2 / 3")) << bar.count().get_text().raw();
  ASSERT_TRUE(Xdotool("key shift+Return"));
  EXPECT_TRUE(count_is("1 / 3")) << bar.count().get_text().raw();
  ASSERT_TRUE(Xdotool("key shift+F3"));
  EXPECT_TRUE(count_is("3 / 3")) << bar.count().get_text().raw();
  ASSERT_TRUE(Xdotool("key Escape"));
  EXPECT_FALSE(bar.shown());
  EXPECT_TRUE(FocusIn(w, Pane(w, 1)));
  ASSERT_TRUE(Xdotool("key ctrl+plus"));
  EXPECT_NEAR(Zoom(w, 1), 1.1, 1e-6);
  ASSERT_TRUE(Xdotool("key ctrl+minus ctrl+minus"));
  EXPECT_NEAR(Zoom(w, 1), 0.9, 1e-6);
  ASSERT_TRUE(Xdotool("key ctrl+0"));
  EXPECT_DOUBLE_EQ(Zoom(w, 1), 1.0);
}

}  // namespace
}  // namespace mirune::testing
