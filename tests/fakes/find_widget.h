// SPDX-License-Identifier: GPL-3.0-or-later
// Finds a widget below a root by the name given with set_name().
#pragma once

#include <gtkmm/widget.h>

#include <string>

namespace mirune::testing {

inline Gtk::Widget* FindWidget(Gtk::Widget& root, const std::string& name) {
  if (root.get_name().raw() == name) return &root;
  for (Gtk::Widget* c = root.get_first_child(); c; c = c->get_next_sibling()) {
    if (Gtk::Widget* found = FindWidget(*c, name)) return found;
  }
  return nullptr;
}

// The widget of that name as type T, or null.
template <typename T>
T* Find(Gtk::Widget& root, const std::string& name) {
  return dynamic_cast<T*>(FindWidget(root, name));
}

}  // namespace mirune::testing
