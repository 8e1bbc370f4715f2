// SPDX-License-Identifier: GPL-3.0-or-later
// Test main for window tests: GTK on the (virtual) display, then the tests.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <gtkmm/init.h>

#include <cstdio>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // GTK's test accessibility backend: every widget gets the accessible
  // context the tests read its name, description and state from, and no
  // accessibility bus is needed (with GTK_A11Y=none there would be no context
  // and every such check would pass unread).
  g_setenv("GTK_A11Y", "test", TRUE);
  if (!gtk_init_check()) {
    std::fprintf(stderr, "no display: run the window tests under xvfb-run\n");
    return 1;
  }
  Gtk::init_gtkmm_internals();
  return RUN_ALL_TESTS();
}
