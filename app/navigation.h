// SPDX-License-Identifier: GPL-3.0-or-later
// The commands that steer both panes together, the fixed-page buttons and
// the main pane's progress bar.
#pragma once

#include <cstdint>

#include "core/main_state.h"

namespace mirune {

class NavigationCommands {
 public:
  explicit NavigationCommands(PartContext ctx) : ctx_(ctx) {}

  // Back and forward stop silently at the first pane that cannot move.
  void commandBack_Click();
  void commandForward_Click();
  void commandUpdate_Click();
  void commandStop_Click();
  void commandCT_Click();
  void commandHowtouse_Click();
  void commandChat2_Click();
  void commandSearch_Click();
  void WB1_ProgressChange(std::int32_t progress, std::int32_t progress_max);

 private:
  PartContext ctx_;
};

}  // namespace mirune
