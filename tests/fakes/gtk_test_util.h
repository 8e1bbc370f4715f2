// SPDX-License-Identifier: GPL-3.0-or-later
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

// Whether `trigger` (or one of its alternatives) is `wanted`.
inline bool TriggerHas(GtkShortcutTrigger* trigger, GtkShortcutTrigger* wanted) {
  if (GTK_IS_ALTERNATIVE_TRIGGER(trigger)) {
    auto* alt = GTK_ALTERNATIVE_TRIGGER(trigger);
    return TriggerHas(gtk_alternative_trigger_get_first(alt), wanted) ||
           TriggerHas(gtk_alternative_trigger_get_second(alt), wanted);
  }
  return gtk_shortcut_trigger_equal(trigger, wanted);
}

// Presses the key `keys` ("<Alt>Left", "Escape", as GTK writes triggers) the
// way the widget's shortcut controllers see it: the shortcut with an equal
// trigger runs its action on `widget`; when several have it, the first whose
// action runs. False when none ran.
inline bool PressShortcut(Gtk::Widget& widget, const char* keys) {
  GtkShortcutTrigger* wanted = gtk_shortcut_trigger_parse_string(keys);
  if (!wanted) return false;
  bool found = false;
  GListModel* controllers = gtk_widget_observe_controllers(widget.gobj());
  for (guint i = 0; !found && i < g_list_model_get_n_items(controllers); ++i) {
    auto* controller = static_cast<GObject*>(g_list_model_get_item(controllers, i));
    if (GTK_IS_SHORTCUT_CONTROLLER(controller)) {
      GListModel* shortcuts = G_LIST_MODEL(controller);
      for (guint j = 0; !found && j < g_list_model_get_n_items(shortcuts); ++j) {
        auto* shortcut = static_cast<GtkShortcut*>(g_list_model_get_item(shortcuts, j));
        if (TriggerHas(gtk_shortcut_get_trigger(shortcut), wanted)) {
          found = gtk_shortcut_action_activate(gtk_shortcut_get_action(shortcut),
                                               GTK_SHORTCUT_ACTION_EXCLUSIVE, widget.gobj(),
                                               gtk_shortcut_get_arguments(shortcut));
        }
        g_object_unref(shortcut);
      }
    }
    g_object_unref(controller);
  }
  g_object_unref(controllers);
  g_object_unref(wanted);
  return found;
}

}  // namespace mirune::testing
