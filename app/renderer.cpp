// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/renderer.h"

#include <glib.h>

namespace mirune {

// g_setenv fails only for a name holding "=".
void PreferCairoRenderer() { g_setenv("GSK_RENDERER", "cairo", FALSE); }

}  // namespace mirune
