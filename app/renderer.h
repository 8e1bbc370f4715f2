// SPDX-License-Identifier: GPL-3.0-or-later
// The GTK renderer of the reader's windows.
#pragma once

namespace mirune {

// Chooses GTK's cairo renderer, the lightest that shows the window fully,
// unless the user has chosen one through GSK_RENDERER (gl, ngl, vulkan, ...).
// Call before GTK initialises.
void PreferCairoRenderer();

}  // namespace mirune
