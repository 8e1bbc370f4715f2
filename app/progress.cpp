// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/progress.h"

#include <cmath>

namespace mirune {

int ProgressPercent(std::int32_t progress, std::int32_t progress_max) {
  if (progress_max == 0) return 0;
  const double x = static_cast<double>(progress) / static_cast<double>(progress_max) * 100.0;
  // The default rounding mode rounds halves to the even neighbour.
  const double whole = std::nearbyint(x);
  if (whole > 99.0) return 99;
  if (whole < 0.0) return 0;
  return static_cast<int>(whole);
}

}  // namespace mirune
