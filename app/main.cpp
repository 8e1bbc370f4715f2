// SPDX-License-Identifier: GPL-3.0-or-later
// みるね: the reader's entry point. One copy runs at a time: a second start
// brings the running copy's main window forward and ends.
#include <glib.h>
#include <gtkmm/application.h>
#include <sys/stat.h>

#include <cstring>
#include <memory>

#include "app/main_window.h"
#include "app/renderer.h"
#include "core/install_layout.h"
#include "core/poster_settings.h"

namespace {

// MIRUNE_NON_UNIQUE=1 lets several copies run side by side (the tests do);
// each then keeps its own files, so give each its own folder.
Gio::Application::Flags ApplicationFlags() {
  const char* non_unique = g_getenv("MIRUNE_NON_UNIQUE");
  if (non_unique && *non_unique && std::strcmp(non_unique, "0") != 0) {
    return Gio::Application::Flags::NON_UNIQUE;
  }
  return Gio::Application::Flags::DEFAULT_FLAGS;
}

}  // namespace

int main(int argc, char** argv) {
  // Everything the reader and its web engine's processes (which inherit
  // this) create is the user's alone, whatever the umask it was started
  // with: the folders 0700, the files 0600 at most.
  umask(077);
  mirune::PreferCairoRenderer();
  int status = 0;
  {
    auto app = Gtk::Application::create(MIRUNE_APP_ID, ApplicationFlags());
    Gtk::Application* self = app.get();
    // Runs before the window is made or presented: a start after the first
    // one only presents the running window.
    app->signal_activate().connect([self] {
      if (self->get_run_window()) g_debug("another start: presenting the running window");
    });
    mirune::MainWindowOptions options;
    options.app = app;
    // The poster details belong to the application: the settings dialog
    // and the chat window read them after the main window has gone.
    options.poster = std::make_shared<mirune::PosterSettings>();
    // The program ends when its last window has closed: the settings dialog
    // and the chat window may outlive the main window.
    status = app->make_window_and_run<mirune::MainWindow>(argc, argv, options);
  }
  return status;
}
