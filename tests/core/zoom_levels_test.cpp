// SPDX-License-Identifier: GPL-3.0-or-later
// The panes' zoom steps.
#include "core/zoom_levels.h"

#include <gtest/gtest.h>

#include <limits>

namespace mirune {
namespace {

TEST(ZoomLevelsTest, StepsFollowTheTable) {
  const struct {
    double from, in, out;
  } cases[] = {
      {1.00, 1.10, 0.90},                           // the default, one step each way
      {0.30, 0.50, 0.30},                           // the smallest stays on the way down
      {3.00, 3.00, 2.40},                           // the largest stays on the way up
      {1.33, 1.50, 1.20},                           // 133 %, as the engine may hand it back
      {1.3300001, 1.50, 1.20}, {1.25, 1.33, 1.20},  // between two steps: to the neighbouring steps
      {0.10, 0.30, 0.30},                           // below the table
      {5.00, 3.00, 3.00},                           // above the table
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from);
    EXPECT_DOUBLE_EQ(ZoomInStep(c.from), c.in);
    EXPECT_DOUBLE_EQ(ZoomOutStep(c.from), c.out);
  }
}

TEST(ZoomLevelsTest, WalkingTheWholeTableVisitsEveryStepOnce) {
  double level = kZoomLevels.front();
  for (size_t i = 1; i < kZoomLevels.size(); ++i) {
    level = ZoomInStep(level);
    EXPECT_DOUBLE_EQ(level, kZoomLevels[i]);
  }
  for (size_t i = kZoomLevels.size() - 1; i-- > 0;) {
    level = ZoomOutStep(level);
    EXPECT_DOUBLE_EQ(level, kZoomLevels[i]);
  }
}

TEST(ZoomLevelsTest, ARememberedLevelComesBackAsAStep) {
  const struct {
    double read, level;
  } cases[] = {
      {1.10, 1.10},
      {1.12, 1.10},
      {1.3333, 1.33},
      {0.0, 0.30},
      {99.0, 3.00},
      {-1.0, 0.30},
      {std::numeric_limits<double>::quiet_NaN(), 1.00},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.read);
    EXPECT_DOUBLE_EQ(NearestZoomLevel(c.read), c.level);
  }
}

}  // namespace
}  // namespace mirune
