#include <gtkmm/application.h>

#include "app/main_window.h"

int main(int argc, char** argv) {
  auto app = Gtk::Application::create("org.example.mirune", Gio::Application::Flags::NON_UNIQUE);
  return app->make_window_and_run<mirune::MainWindow>(argc, argv);
}
