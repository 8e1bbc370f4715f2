// The main window's keyboard walk. Tab and Shift+Tab walk the window's
// controls in reading order (rows from the top, each from the left) and
// wrap; a web pane keeps Tab for its own links. F6 and Shift+F6 cycle the
// main pane, the lower pane (when shown) and the controls, as browsers do.
#pragma once

#include <gtkmm/widget.h>
#include <gtkmm/window.h>

#include <vector>

namespace mirune {

class FocusChain {
 public:
  // `root` holds the controls; `panes` are the web panes' widgets in cycle
  // order (main pane first), never walked by Tab.
  FocusChain(Gtk::Window& window, Gtk::Widget& root, std::vector<Gtk::Widget*> panes);

  // The controls that take the focus now (shown, sensitive), in reading
  // order.
  std::vector<Gtk::Widget*> Controls() const;
  // Moves to the next (previous) control, wrapping; false when there is
  // none.
  bool MoveInControls(bool forward);
  // F6 / Shift+F6.
  void CyclePanes(bool forward);
  // Focuses the first control.
  void FocusFirst();

 private:
  bool OnKey(guint keyval, Gdk::ModifierType state);
  // The control holding the focus (the focus or one of its ancestors), or
  // nullptr.
  Gtk::Widget* FocusedControl(const std::vector<Gtk::Widget*>& controls) const;
  int FocusedPane() const;

  Gtk::Window& window_;
  Gtk::Widget& root_;
  std::vector<Gtk::Widget*> panes_;
  Gtk::Widget* last_control_ = nullptr;
};

}  // namespace mirune
