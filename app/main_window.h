// PLACEHOLDER: the main window (formMain).
#pragma once
#include <gtkmm/window.h>
namespace mirune {
class MainWindow : public Gtk::Window {
 public:
  MainWindow();
};
}  // namespace mirune
