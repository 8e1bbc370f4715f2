// Helpers for window tests.
#pragma once

#include <glibmm/main.h>
#include <gtk/gtk.h>
#include <gtkmm/button.h>
#include <gtkmm/widget.h>

#include <chrono>
#include <functional>

namespace mirune::testing {

// A button click, delivered synchronously.
inline void Click(Gtk::Button& button) { g_signal_emit_by_name(button.gobj(), "clicked"); }

// Runs the main loop until `done` holds or the time is up; true when done.
inline bool WaitFor(const std::function<bool()>& done,
                    std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
  auto ctx = Glib::MainContext::get_default();
  auto end = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    ctx->iteration(false);
    if (!ctx->pending()) g_usleep(1000);
  }
  return true;
}

// Lets pending events run for a while.
inline void Pump(std::chrono::milliseconds time = std::chrono::milliseconds(50)) {
  WaitFor([] { return false; }, time);
}

// Position of a child of a Gtk::Fixed in pixels (get_child_position is
// broken in GTK 4.8).
inline bool ChildPosition(GtkWidget* fixed, GtkWidget* child, double& x, double& y) {
  GskTransform* t = gtk_fixed_get_child_transform(GTK_FIXED(fixed), child);
  x = y = 0;
  if (!t) return true;
  float fx = 0, fy = 0;
  gsk_transform_to_translate(t, &fx, &fy);
  x = fx;
  y = fy;
  return true;
}

}  // namespace mirune::testing
