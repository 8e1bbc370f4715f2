// SPDX-License-Identifier: GPL-3.0-or-later
// The chat window's decorative banner, drawn at run time.
#pragma once

#include <gtkmm/drawingarea.h>

namespace mirune {

void DrawChatBanner(Gtk::DrawingArea& area);

}  // namespace mirune
