// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on real WebKit panes for the zoom and find tests, and
// xdotool for the tests that type and scroll through the X server.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/config.h"
#include "platform/pane_zoom.h"
#include "tests/app/app_fixture.h"
#include "tests/app/e2e_util.h"

namespace mirune::testing {

// Runs xdotool with `args` against the virtual display while the main loop
// runs, as a user's keyboard and mouse would; true when it ended well.
inline bool Xdotool(const std::string& args) {
  gchar** argv = nullptr;
  if (!g_shell_parse_argv(("xdotool " + args).c_str(), nullptr, &argv, nullptr)) return false;
  GError* error = nullptr;
  GPid pid = 0;
  const bool spawned = g_spawn_async(nullptr, argv, nullptr,
                                     GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD),
                                     nullptr, nullptr, &pid, &error);
  g_strfreev(argv);
  if (!spawned) {
    ADD_FAILURE() << error->message;
    g_error_free(error);
    return false;
  }
  struct Exit {
    bool done = false;
    int status = 0;
  } exit;
  g_child_watch_add(
      pid,
      [](GPid, gint status, gpointer d) {
        auto* e = static_cast<Exit*>(d);
        e->status = status;
        e->done = true;
      },
      &exit);
  if (!WaitFor([&] { return exit.done; })) return false;
  Pump(std::chrono::milliseconds(200));
  return g_spawn_check_wait_status(exit.status, nullptr);
}

class PaneToolsE2E : public AppTest {
 protected:
  MainWindow& StartReal() {
    addresses_.HomeBaseUrl = FileUri(MIRUNE_HELP_DIR);
    WriteStandardSettings();
    CreateReadLog();
    MainWindowOptions o;
    o.app_dir = dir_.string();
    o.addresses = addresses_;
    o.fetch = &fetch_;
    o.clock = &clock_;
    o.clipboard = &clipboard_;
    window_ = std::make_unique<MainWindow>(o);
    window_->present();
    EXPECT_TRUE(
        WaitFor([&] { return window_->controls().WB1->LocationName() == u"みるねの使い方"; }));
    return *window_;
  }
  Gtk::Widget& Pane(MainWindow& w, int n) {
    return *(n == 1 ? w.controls().WB1 : w.controls().WB2)->widget();
  }
  double Zoom(MainWindow& w, int n) { return PaneZoomLevel(Pane(w, n)); }
  bool FocusIn(MainWindow& w, Gtk::Widget& within) {
    Gtk::Widget* f = w.get_focus();
    return f && (f == &within || f->is_ancestor(within));
  }
};

}  // namespace mirune::testing
