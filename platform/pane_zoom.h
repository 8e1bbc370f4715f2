// SPDX-License-Identifier: GPL-3.0-or-later
// The zoom level of a web pane, and Ctrl+wheel over it.
#pragma once

#include <glibmm/refptr.h>

#include <functional>

namespace Gtk {
class EventController;
class Widget;
}  // namespace Gtk

namespace mirune {

// True when `pane` is a pane's web view (a fake pane's widget is not).
bool IsWebPane(const Gtk::Widget* pane);

// The pane's zoom level (1.0 is 100 %); 1.0 for a widget that is no pane.
double PaneZoomLevel(Gtk::Widget& pane);
// Zooms the pane's page, text and pictures together.
void SetPaneZoomLevel(Gtk::Widget& pane, double level);

// Ctrl with the wheel over the pane calls `step` with +1 (wheel away from
// the user: larger) or -1 (smaller), one call per notch (a smooth scroll
// adds up to notches); the page does not scroll meanwhile. Without Ctrl
// the wheel scrolls the page as ever. Returns the controller added to the
// pane, for its owner to take away again.
Glib::RefPtr<Gtk::EventController> ZoomOnControlWheel(Gtk::Widget& pane,
                                                      std::function<void(int step)> step);

}  // namespace mirune
