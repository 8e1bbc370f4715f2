// SPDX-License-Identifier: GPL-3.0-or-later
// The zoom steps of the panes: a table of levels, as browsers have, never
// free multiplication.
#pragma once

#include <array>

namespace mirune {

inline constexpr std::array<double, 14> kZoomLevels = {0.30, 0.50, 0.67, 0.80, 0.90, 1.00, 1.10,
                                                       1.20, 1.33, 1.50, 1.70, 2.00, 2.40, 3.00};
inline constexpr double kDefaultZoom = 1.00;

// The next level above `level` (the largest stays); a level between two
// steps goes to the step above it.
double ZoomInStep(double level);
// The next level below `level` (the smallest stays).
double ZoomOutStep(double level);
// The table's level nearest to `level` (a remembered value read back).
double NearestZoomLevel(double level);

}  // namespace mirune
