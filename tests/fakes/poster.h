// SPDX-License-Identifier: GPL-3.0-or-later
// Setting one poster field of a main window's state, as a save in the
// settings dialog would.
#pragma once

#include <string>

#include "core/main_state.h"

namespace mirune::testing {

inline void SetPosterField(MainState& state, std::u16string PosterFields::*field,
                           std::u16string value) {
  PosterFields fields = state.poster->fields();
  fields.*field = std::move(value);
  state.poster->Set(std::move(fields));
}

}  // namespace mirune::testing
