// SPDX-License-Identifier: GPL-3.0-or-later
// The progress bar's value for a progress notification of the main pane.
#pragma once

#include <cstdint>

namespace mirune {

// 0 when `progress_max` is 0; otherwise progress / progress_max * 100 rounded
// to the nearest integer (a half to the even neighbour), at most 99. A value
// below the bar's range (the engine reports a negative progress when a load
// ends) shows as 0.
int ProgressPercent(std::int32_t progress, std::int32_t progress_max);

}  // namespace mirune
