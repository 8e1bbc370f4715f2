// SPDX-License-Identifier: GPL-3.0-or-later
// Zoom of the panes: Ctrl+plus / Ctrl+minus / Ctrl+0 and Ctrl+wheel step
// the pane with the focus (the main pane otherwise) through the table's
// levels. The main pane's level is remembered in the state file.
#pragma once

#include <gtkmm/eventcontroller.h>
#include <gtkmm/window.h>

#include <string>
#include <utility>
#include <vector>

namespace mirune {

class ZoomCommands {
 public:
  // `main_pane` and `lower_pane` are the panes' widgets (null for a pane
  // without one); `data_dir` holds the state file. The main pane takes its
  // remembered level at once.
  ZoomCommands(Gtk::Window& window, Gtk::Widget* main_pane, Gtk::Widget* lower_pane,
               std::string data_dir);
  ~ZoomCommands();
  ZoomCommands(const ZoomCommands&) = delete;
  ZoomCommands& operator=(const ZoomCommands&) = delete;

  void ZoomIn() { Step(Target(), +1); }
  void ZoomOut() { Step(Target(), -1); }
  void ZoomReset();

 private:
  // The pane with the focus, else the main pane; null when there is none.
  Gtk::Widget* Target();
  void Step(Gtk::Widget* pane, int direction);
  void Set(Gtk::Widget& pane, double level);

  Gtk::Window& window_;
  Gtk::Widget* main_pane_;
  Gtk::Widget* lower_pane_;
  std::string data_dir_;
  // The Ctrl+wheel controllers on the panes, taken away with this object.
  std::vector<std::pair<Gtk::Widget*, Glib::RefPtr<Gtk::EventController>>> wheels_;
};

}  // namespace mirune
