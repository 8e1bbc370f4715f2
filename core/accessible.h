// SPDX-License-Identifier: GPL-3.0-or-later
// Accessible names, descriptions and label relations of controls, for
// assistive tools (screen readers reach them over AT-SPI).
#pragma once

#include <gtk/gtk.h>
#include <gtkmm/widget.h>

#include <string>

namespace mirune {

inline void SetAccessibleName(Gtk::Widget& w, const std::string& name) {
  gtk_accessible_update_property(GTK_ACCESSIBLE(w.gobj()), GTK_ACCESSIBLE_PROPERTY_LABEL,
                                 name.c_str(), -1);
}

inline void SetAccessibleDescription(Gtk::Widget& w, const std::string& text) {
  gtk_accessible_update_property(GTK_ACCESSIBLE(w.gobj()), GTK_ACCESSIBLE_PROPERTY_DESCRIPTION,
                                 text.c_str(), -1);
}

// `w` is named by the visible `label` (its text becomes the name).
inline void SetLabelledBy(Gtk::Widget& w, Gtk::Widget& label) {
  gtk_accessible_update_relation(GTK_ACCESSIBLE(w.gobj()), GTK_ACCESSIBLE_RELATION_LABELLED_BY,
                                 label.gobj(), nullptr, -1);
}

// Sets the role of a widget not yet realized (GTK keeps the first role it
// hands to assistive tools).
inline void SetAccessibleRole(Gtk::Widget& w, GtkAccessibleRole role) {
  g_object_set(w.gobj(), "accessible-role", role, nullptr);
}

// Leaves a drawing that only decorates out of the accessible tree.
inline void HideFromAssistiveTools(Gtk::Widget& w) {
  gtk_accessible_update_state(GTK_ACCESSIBLE(w.gobj()), GTK_ACCESSIBLE_STATE_HIDDEN, TRUE, -1);
}

}  // namespace mirune
