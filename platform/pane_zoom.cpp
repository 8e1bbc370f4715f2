// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pane_zoom.h"

#include <gtkmm/eventcontrollerscroll.h>
#include <gtkmm/widget.h>
#include <webkit/webkit.h>

#include <cmath>
#include <utility>

namespace mirune {

// A null widget is no pane. The WebKit type test lets the zoom functions skip a fake pane's
// widget.
bool IsWebPane(const Gtk::Widget* pane) {
  return pane && WEBKIT_IS_WEB_VIEW(const_cast<GtkWidget*>(pane->gobj()));
}

double PaneZoomLevel(Gtk::Widget& pane) {
  if (!IsWebPane(&pane)) return 1.0;
  return webkit_web_view_get_zoom_level(WEBKIT_WEB_VIEW(pane.gobj()));
}

void SetPaneZoomLevel(Gtk::Widget& pane, double level) {
  if (IsWebPane(&pane)) webkit_web_view_set_zoom_level(WEBKIT_WEB_VIEW(pane.gobj()), level);
}

Glib::RefPtr<Gtk::EventController> ZoomOnControlWheel(Gtk::Widget& pane,
                                                      std::function<void(int step)> step) {
  auto scroll = Gtk::EventControllerScroll::create();
  scroll->set_flags(Gtk::EventControllerScroll::Flags::VERTICAL);
  // Before the page sees the wheel, so that Ctrl+wheel zooms instead of
  // scrolling.
  scroll->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
  // Shared by the handler's copies; it holds the part of a smooth scroll that has not yet added up
  // to a notch.
  auto pending = std::make_shared<double>(0.0);
  // The handler lives inside this controller and reads it through a raw pointer.
  Gtk::EventControllerScroll* self = scroll.get();
  scroll->signal_scroll().connect(
      [self, pending, step = std::move(step)](double, double dy) {
        // Without Ctrl, any partial sum is dropped and false passes the scroll on to the page.
        if ((self->get_current_event_state() & Gdk::ModifierType::CONTROL_MASK) !=
            Gdk::ModifierType::CONTROL_MASK) {
          *pending = 0;
          return false;
        }
        *pending += dy;
        // Example: dy of -0.4 three times sums to -1.2. The third event calls step(+1) once and
        // leaves -0.2. A single dy of 3 calls step(-1) three times.
        while (std::fabs(*pending) >= 1.0) {
          const int notch = *pending < 0 ? 1 : -1;  // up (negative) zooms in
          *pending += notch;
          step(notch);
        }
        // True consumes the event, so the page does not scroll.
        return true;
      },
      false);
  // The pane holds the controller; the returned reference lets the owner remove it later.
  pane.add_controller(scroll);
  return scroll;
}

}  // namespace mirune
