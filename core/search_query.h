// SPDX-License-Identifier: GPL-3.0-or-later
// The BBS search program's query for one room and a window of dates. The
// list command asks from the last access to today, the update check for
// today only; both compose the address here.
#pragma once

#include <string>
#include <string_view>

namespace mirune {

// "room_name=<key>&room_name_<key>=ON" for one of the eight room keys
// (exact, case-sensitive), the empty text for anything else.
std::u16string RoomClause(std::u16string_view room_key);

// bbs_base_url + "program/search_exec.php3?" + the room clause (none for a
// text that is no room key) + the fixed keys + the start and end dates cut
// by position from the two date texts. Nothing is percent-encoded.
std::u16string ComposeSearchQuery(std::u16string_view bbs_base_url, std::u16string_view room_key,
                                  std::u16string_view start_date_text,
                                  std::u16string_view end_date_text);

}  // namespace mirune
