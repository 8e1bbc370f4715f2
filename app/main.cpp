// みるね: the reader's entry point.
#include <curl/curl.h>
#include <gtkmm/application.h>

#include "app/main_window.h"
#include "app/renderer.h"

int main(int argc, char** argv) {
  mirune::PreferCairoRenderer();
  curl_global_init(CURL_GLOBAL_DEFAULT);
  int status = 0;
  {
    auto app = Gtk::Application::create("org.example.mirune", Gio::Application::Flags::NON_UNIQUE);
    mirune::MainWindowOptions options;
    options.app = app;
    // The program ends when its last window has closed: the settings dialog
    // and the chat window may outlive the main window.
    status = app->make_window_and_run<mirune::MainWindow>(argc, argv, options);
  }
  curl_global_cleanup();
  return status;
}
