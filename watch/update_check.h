// SPDX-License-Identifier: GPL-3.0-or-later
// The room check of the update watch: the fingerprint of a room's search
// answer and the decision whether the room has changed.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace mirune {

// Length of a room fingerprint in characters.
inline constexpr std::size_t kFingerprintLength = 20;

// Steps of the check cycle: 0-7 examine the room of that index in the room
// order, 8 is the idle step.
inline constexpr int kCheckSteps = 9;
inline constexpr int kIdleStep = 8;

// At most 20 characters of the page, starting at its first "●" (U+25CF)
// wherever it is, or at the page's first character when there is none.
std::u16string RoomFingerprint(std::u16string_view page);

struct RoomCheck {
  bool changed = false;  // the room's indicator turns red
  std::u16string entry;  // what the update log keeps for the room from now on
};

// Compares a fresh fingerprint with the stored one. An empty fingerprint (an
// empty or failed answer) changes nothing; any other difference is a change
// and the new fingerprint is stored, so each change is reported once.
RoomCheck CheckRoom(const std::u16string& stored, const std::u16string& fingerprint);

}  // namespace mirune
