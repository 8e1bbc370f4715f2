// SPDX-License-Identifier: GPL-3.0-or-later
// Text of GTK controls as UTF-16.
#pragma once

#include <gtkmm/editable.h>
#include <gtkmm/label.h>

#include "common/utf.h"

namespace mirune {

inline std::u16string GetText(const Gtk::Editable& e) { return FromUtf8(e.get_text().raw()); }
inline void SetText(Gtk::Editable& e, const std::u16string& text) { e.set_text(ToUtf8(text)); }

}  // namespace mirune
