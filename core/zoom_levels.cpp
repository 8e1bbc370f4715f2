// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/zoom_levels.h"

#include <cmath>

namespace mirune {

namespace {

// Levels closer than this are the same step (1.33 read back as 1.3300001).
constexpr double kSame = 0.005;

}  // namespace

double ZoomInStep(double level) {
  for (double step : kZoomLevels) {
    if (step > level + kSame) return step;
  }
  return kZoomLevels.back();
}

double ZoomOutStep(double level) {
  for (auto it = kZoomLevels.rbegin(); it != kZoomLevels.rend(); ++it) {
    if (*it < level - kSame) return *it;
  }
  return kZoomLevels.front();
}

double NearestZoomLevel(double level) {
  if (!std::isfinite(level)) return kDefaultZoom;
  double best = kZoomLevels.front();
  for (double step : kZoomLevels) {
    if (std::fabs(step - level) < std::fabs(best - level)) best = step;
  }
  return best;
}

}  // namespace mirune
