// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/search_query.h"

#include <gtest/gtest.h>

#include <string>

#include "common/datetime.h"
#include "common/last_access.h"

namespace mirune {
namespace {

const std::u16string kBase = u"http://bbs.test/";
const std::u16string kFixed = u"&all_text=&kwd=&method=AND&days=3&date2=1";

// The list command's inputs: the last access as stored, and the clock
// reading turned into the date-time text.
std::u16string ListQuery(const std::u16string& room, const LastAccess& last, const DateTime& now) {
  return ComposeSearchQuery(kBase, room, last.ToText(), FormatDateTime(now));
}

const DateTime kNow{2001, 1, 15, 9, 30, 0};

TEST(SearchQueryTest, ListCommandAsksFromTheLastAccessToToday) {
  const std::u16string expected =
      kBase + u"program/search_exec.php3?room_name=hikoshima&room_name_hikoshima=ON" + kFixed +
      u"&by=2001&bm=01&bd=10&ay=2001&am=01&ad=15";
  EXPECT_EQ(ListQuery(u"hikoshima", LastAccess::FromText(u"2001/01/10 21:05:33"), kNow), expected);
  // The value the closing stores is a date-time: same text, same query.
  EXPECT_EQ(ListQuery(u"hikoshima", LastAccess::FromDateTime({2001, 1, 10, 21, 5, 33}), kNow),
            expected);
}

TEST(SearchQueryTest, UpdateCheckAsksForTodayOnly) {
  const std::u16string now = FormatDateTime(kNow);
  EXPECT_EQ(ComposeSearchQuery(kBase, u"hikoshima", now, now),
            kBase + u"program/search_exec.php3?room_name=hikoshima&room_name_hikoshima=ON" +
                kFixed + u"&by=2001&bm=01&bd=15&ay=2001&am=01&ad=15");
}

TEST(SearchQueryTest, EachRoomHasItsClause) {
  const struct {
    const char16_t* key;
    const char16_t* clause;
  } rooms[] = {
      {u"mono", u"room_name=mono&room_name_mono=ON"},
      {u"ube", u"room_name=ube&room_name_ube=ON"},
      {u"shimonoseki", u"room_name=shimonoseki&room_name_shimonoseki=ON"},
      {u"korea", u"room_name=korea&room_name_korea=ON"},
      {u"rail", u"room_name=rail&room_name_rail=ON"},
      {u"hikoshima", u"room_name=hikoshima&room_name_hikoshima=ON"},
      {u"heike", u"room_name=heike&room_name_heike=ON"},
      {u"hofu", u"room_name=hofu&room_name_hofu=ON"},
  };
  for (const auto& room : rooms) {
    SCOPED_TRACE(std::string(room.key, room.key + std::char_traits<char16_t>::length(room.key)));
    EXPECT_EQ(RoomClause(room.key), room.clause);
    EXPECT_EQ(ComposeSearchQuery(kBase, room.key, u"2001/01/10 21:05:33", u"2001/01/15 9:30:00"),
              kBase + u"program/search_exec.php3?" + room.clause + kFixed +
                  u"&by=2001&bm=01&bd=10&ay=2001&am=01&ad=15");
  }
}

TEST(SearchQueryTest, TextThatIsNoRoomGivesNoRoomParameters) {
  for (const char16_t* key : {u"", u"Hofu", u"hikoshima ", u"room", u"hikoshim"}) {
    EXPECT_EQ(RoomClause(key), u"");
    EXPECT_EQ(ListQuery(key, LastAccess::FromText(u"2001/01/10 21:05:33"), kNow),
              kBase + u"program/search_exec.php3?" + kFixed +
                  u"&by=2001&bm=01&bd=10&ay=2001&am=01&ad=15");
  }
}

TEST(SearchQueryTest, DatesAreCutByPositionWithoutCheck) {
  const struct {
    LastAccess last;
    const char16_t* tail;
  } cases[] = {
      // Nothing stored yet, or a cleared box: the start date is empty.
      {LastAccess(), u"&by=&bm=&bd=&ay=2001&am=01&ad=15"},
      {LastAccess::FromText(u""), u"&by=&bm=&bd=&ay=2001&am=01&ad=15"},
      // Typed without leading zeros: the pieces hold "/" and blanks, unchanged.
      {LastAccess::FromText(u"2001/1/5 9:00:00"), u"&by=2001&bm=1/&bd= 9&ay=2001&am=01&ad=15"},
      // Too short for the day.
      {LastAccess::FromText(u"2001/01"), u"&by=2001&bm=01&bd=&ay=2001&am=01&ad=15"},
      // Not a date at all.
      {LastAccess::FromText(u"きのう"), u"&by=きのう&bm=&bd=&ay=2001&am=01&ad=15"},
  };
  for (const auto& c : cases) {
    const std::u16string q = ListQuery(u"ube", c.last, kNow);
    EXPECT_EQ(q,
              kBase + u"program/search_exec.php3?room_name=ube&room_name_ube=ON" + kFixed + c.tail);
  }
}

TEST(SearchQueryTest, ClockWithOneDigitMonthAndDayGivesLeadingZeros) {
  const std::u16string now = FormatDateTime({2001, 2, 3, 0, 0, 0});
  EXPECT_EQ(ComposeSearchQuery(kBase, u"rail", now, now),
            kBase + u"program/search_exec.php3?room_name=rail&room_name_rail=ON" + kFixed +
                u"&by=2001&bm=02&bd=03&ay=2001&am=02&ad=03");
}

}  // namespace
}  // namespace mirune
