// SPDX-License-Identifier: GPL-3.0-or-later
// The one lifetime rule of the reader's secondary windows (the settings
// dialog, the chat window): the window is made with new, lives on its own
// (even after the main window has gone) and is deleted once it has been
// closed (hidden) - from an idle callback, after the hide signal's emission
// and whatever GTK still does with the window in the same step have
// returned; never inside the emission.
#pragma once

#include <glibmm/main.h>
#include <gtkmm/window.h>

#include <memory>

namespace mirune {

// Who opened the window: the open one, or null once it has been closed.
// Shared with the window's hide handler, which may run after the opener is
// gone.
template <class W>
using OpenWindow = std::shared_ptr<W*>;

template <class W>
OpenWindow<W> NoOpenWindow() {
  return std::make_shared<W*>(nullptr);
}

// Takes `window` (made with new) into `open` and lets it go by the rule.
template <class W>
void AdoptUntilClosed(const OpenWindow<W>& open, W* window) {
  *open = window;
  window->signal_hide().connect([open, window] {
    if (*open == window) *open = nullptr;
    Glib::signal_idle().connect_once([window] { delete window; });
  });
}

}  // namespace mirune
