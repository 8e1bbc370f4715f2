// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's commands are actions of its group "win": a button binds
// to its command by action name, a key reaches it through the application's
// accelerators, and disabling the action holds both the button and its key.
#pragma once

#include <gtkmm/button.h>

#include <string>

#include "core/main_state.h"

namespace mirune {

// Adds `handler` as the action "win.<action>" of the main window and binds
// `button` to it.
inline void BindCommand(MainControls& c, Gtk::Button& button, const char* action,
                        const sigc::slot<void()>& handler) {
  c.actions->add_action(action, handler);
  button.set_action_name(std::string("win.") + action);
}

}  // namespace mirune
