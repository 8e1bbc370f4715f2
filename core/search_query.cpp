// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/search_query.h"

#include "common/datetime.h"
#include "core/room_table.h"

namespace mirune {
// A linear scan over the eight rows; "ube" gives "room_name=ube&room_name_ube=ON", and an unknown
// key gives an empty text.
std::u16string RoomClause(std::u16string_view room_key) {
  for (const RoomRow& room : kRoomTable) {
    const char16_t* key = room.key;
    if (room_key == key) {
      return u"room_name=" + std::u16string(key) + u"&room_name_" + std::u16string(key) + u"=ON";
    }
  }
  return {};
}

std::u16string ComposeSearchQuery(std::u16string_view bbs_base_url, std::u16string_view room_key,
                                  std::u16string_view start_date_text,
                                  std::u16string_view end_date_text) {
  std::u16string q(bbs_base_url);
  q += u"program/search_exec.php3?";
  // With an empty room clause the query goes straight from "?" to "&all_text=".
  q += RoomClause(room_key);
  q += u"&all_text=&kwd=&method=AND&days=3&date2=1&by=";
  // The start date fills by, bm and bd, and the end date fills ay, am and ad.
  q += CutYear(start_date_text);
  q += u"&bm=" + CutMonth(start_date_text);
  q += u"&bd=" + CutDay(start_date_text);
  q += u"&ay=" + CutYear(end_date_text);
  q += u"&am=" + CutMonth(end_date_text);
  q += u"&ad=" + CutDay(end_date_text);
  return q;
}

}  // namespace mirune
