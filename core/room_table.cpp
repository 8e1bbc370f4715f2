// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/room_table.h"

namespace mirune {

// index is not checked and must be 0 to kRoomCount - 1; index 5 appends "hikoshima/".
std::u16string RoomBaseUrl(const std::u16string& bbs_base, int index) {
  return bbs_base + kRoomTable[index].key + u"/";
}

}  // namespace mirune
