// SPDX-License-Identifier: GPL-3.0-or-later
// The reader's main window for tests that reach it from outside, as an
// assistive tool does (AT-SPI): `a11y_host <folder> <help folder>` runs the
// window on the user's files in <folder> and the pages of <help folder>,
// until the window closes.
#include <glib.h>
#include <gtkmm/application.h>

#include "app/main_window.h"
#include "core/config.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    g_printerr("usage: %s <folder> <help folder>\n", argv[0]);
    return 2;
  }
  auto app = Gtk::Application::create("io.github.mirune.Mirune.A11yHost",
                                      Gio::Application::Flags::NON_UNIQUE);
  mirune::MainWindowOptions options;
  options.app = app;
  options.app_dir = argv[1];
  options.addresses = mirune::DefaultAddresses(argv[1], argv[2]);
  char* args[] = {argv[0], nullptr};
  return app->make_window_and_run<mirune::MainWindow>(1, args, options);
}
