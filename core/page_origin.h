// SPDX-License-Identifier: GPL-3.0-or-later
// Where the next page that completes in the main pane comes from: the main
// pane's arrival handling reads it and clears it.
#pragma once

namespace mirune {

enum class PageOrigin {
  kOther,    // neither of the two below
  kList,     // the list command's page
  kRolling,  // a radio programme button's page
};

}  // namespace mirune
