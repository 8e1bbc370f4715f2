// SPDX-License-Identifier: GPL-3.0-or-later
// The reference of footprint_bench: a bare gtkmm window with two default
// WebKit web views (default settings, default renderer, no related view)
// showing the same two help pages as the reader's panes. Prints its whole
// process tree's PSS once both pages have loaded and settled.
//
//   footprint_bare_window HELP_DIR [WIDTH HEIGHT]
#include <gtk/gtk.h>
#include <gtkmm/box.h>
#include <gtkmm/init.h>
#include <gtkmm/window.h>
#include <webkit/webkit.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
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
  if (argc != 2 && argc != 4) {
    std::fprintf(stderr, "usage: footprint_bare_window HELP_DIR [WIDTH HEIGHT]\n");
    return 2;
  }
  if (!gtk_init_check()) {
    std::fprintf(stderr, "footprint_bare_window: no display\n");
    return 1;
  }
  Gtk::init_gtkmm_internals();
  const std::string help = argv[1];
  const int width = argc == 4 ? std::atoi(argv[2]) : 1024;
  const int height = argc == 4 ? std::atoi(argv[3]) : 768;

  Gtk::Window window;
  window.set_default_size(width, height);
  Gtk::Box box(Gtk::Orientation::VERTICAL);
  window.set_child(box);
  int finished = 0;
  const char* pages[] = {"index.htm", "index2.htm"};
  WebKitWebView* views[2] = {};
  for (int i = 0; i < 2; ++i) {
    views[i] = WEBKIT_WEB_VIEW(webkit_web_view_new());
    gtk_widget_set_vexpand(GTK_WIDGET(views[i]), TRUE);
    g_signal_connect(views[i], "load-changed", G_CALLBACK(CountFinished), &finished);
    gtk_box_append(box.gobj(), GTK_WIDGET(views[i]));
  }
  window.present();
  for (int i = 0; i < 2; ++i) {
    const std::string uri = mirune::ToUtf8(mirune::FileUri(help + pages[i]));
    webkit_web_view_load_uri(views[i], uri.c_str());
  }
  if (!mirune::testing::WaitFor([&] { return finished >= 2; }, std::chrono::seconds(60))) {
    std::fprintf(stderr, "footprint_bare_window: the pages did not load\n");
    return 1;
  }
  mirune::testing::Pump(std::chrono::seconds(3));  // let them paint and settle
  mirune::PrintTreePss(window.get_width(), window.get_height());
  return 0;
}
