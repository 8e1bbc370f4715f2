#include "app/progress.h"

#include <cmath>

namespace mirune {

int ProgressPercent(std::int32_t progress, std::int32_t progress_max) {
  if (progress_max == 0) return 0;
  double x = static_cast<double>(progress) / static_cast<double>(progress_max) * 100.0;
  double whole = std::floor(x);
  double frac = x - whole;
  if (frac > 0.5 || (frac == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
  if (whole > 99.0) return 99;
  if (whole < 0.0) return 0;
  return static_cast<int>(whole);
}

}  // namespace mirune
