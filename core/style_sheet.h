// SPDX-License-Identifier: GPL-3.0-or-later
// The reader's one style sheet (style.css in the program's resources).
#pragma once

namespace mirune {

// The resource path of the style sheet.
inline constexpr char kStyleSheetResource[] = "/io/github/mirune/Mirune/style.css";

// Adds the style sheet to the default display, once: a second call (another
// window of the program) finds it there and adds nothing.
void UseStyleSheet();

}  // namespace mirune
