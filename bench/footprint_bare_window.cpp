// SPDX-License-Identifier: GPL-3.0-or-later
// The reference of footprint_bench: a bare gtkmm window with two default
// WebKit web views (default settings, default renderer, no related view)
// showing the same two help pages as the reader's panes. Prints its whole
// process tree's PSS once both pages have loaded and settled.
//
// With --floor it is instead the least a window with a web view costs here:
// one view, no accelerated compositing, GTK's cairo renderer, the
// document-viewer cache model, no scripts or handlers of its own, showing
// the first help page, and then THEN_URL when
// given (the way the reader's main pane goes from its help page to a BBS
// page, which the engine serves from a web process of the BBS's own).
//
//   footprint_bare_window HELP_DIR [WIDTH HEIGHT [--floor [THEN_URL]]]
#include <gtk/gtk.h>
#include <gtkmm/box.h>
#include <gtkmm/init.h>
#include <gtkmm/window.h>
#include <webkit/webkit.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/footprint_report.h"
#include "common/utf.h"
#include "core/config.h"
#include "tests/fakes/gtk_test_util.h"

namespace {

void CountFinished(WebKitWebView*, WebKitLoadEvent event, gpointer finished) {
  if (event == WEBKIT_LOAD_FINISHED) ++*static_cast<int*>(finished);
}

}  // namespace

int main(int argc, char** argv) {
  const bool floor = argc >= 5 && std::string(argv[4]) == "--floor";
  if ((argc != 2 && argc != 4 && !floor) || argc > 6) {
    std::fprintf(stderr,
                 "usage: footprint_bare_window HELP_DIR [WIDTH HEIGHT [--floor [THEN_URL]]]\n");
    return 2;
  }
  if (floor) g_setenv("GSK_RENDERER", "cairo", TRUE);
  if (!gtk_init_check()) {
    std::fprintf(stderr, "footprint_bare_window: no display\n");
    return 1;
  }
  Gtk::init_gtkmm_internals();
  const std::string help = std::filesystem::absolute(argv[1]).string();
  const int width = argc >= 4 ? std::atoi(argv[2]) : 1024;
  const int height = argc >= 4 ? std::atoi(argv[3]) : 768;
  const int count = floor ? 1 : 2;
  const char* then = argc == 6 ? argv[5] : nullptr;

  Gtk::Box box(Gtk::Orientation::VERTICAL);  // outlives the window that holds it
  Gtk::Window window;
  window.set_default_size(width, height);
  window.set_child(box);
  int finished = 0;
  const char* pages[] = {"index.htm", "index2.htm"};
  WebKitWebView* views[2] = {};
  if (floor) {
    webkit_web_context_set_cache_model(webkit_web_context_get_default(),
                                       WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  }
  for (int i = 0; i < count; ++i) {
    if (floor) {
      WebKitSettings* settings = webkit_settings_new_with_settings(
          "hardware-acceleration-policy", WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER, nullptr);
      views[i] = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "settings", settings, nullptr));
      g_object_unref(settings);
    } else {
      views[i] = WEBKIT_WEB_VIEW(webkit_web_view_new());
    }
    gtk_widget_set_vexpand(GTK_WIDGET(views[i]), TRUE);
    g_signal_connect(views[i], "load-changed", G_CALLBACK(CountFinished), &finished);
    gtk_box_append(box.gobj(), GTK_WIDGET(views[i]));
  }
  window.present();
  for (int i = 0; i < count; ++i) {
    const std::string uri = mirune::ToUtf8(mirune::FileUri(help + pages[i]));
    webkit_web_view_load_uri(views[i], uri.c_str());
  }
  if (!mirune::testing::WaitFor([&] { return finished >= count; }, std::chrono::seconds(60))) {
    std::fprintf(stderr, "footprint_bare_window: the pages did not load\n");
    return 1;
  }
  if (then) {
    mirune::testing::Pump(std::chrono::seconds(1));
    finished = 0;
    webkit_web_view_load_uri(views[0], then);
    if (!mirune::testing::WaitFor([&] { return finished >= 1; }, std::chrono::seconds(60))) {
      std::fprintf(stderr, "footprint_bare_window: %s did not load\n", then);
      return 1;
    }
  }
  mirune::testing::Pump(std::chrono::seconds(3));  // let them paint and settle
  mirune::PrintTreePss(window.get_width(), window.get_height());
  return 0;
}
