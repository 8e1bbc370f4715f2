// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/datetime.h"

#include <gtest/gtest.h>

#include "common/app_dir.h"
#include "common/last_access.h"
#include "common/utf.h"

namespace mirune {
namespace {

TEST(DateTimeText, HourHasNoLeadingZeroTheRestHave) {
  // A single-digit hour stays one character ("9", "0"), while month, day, minutes and seconds
  // always take two.
  EXPECT_EQ(FormatDateTime({2001, 1, 20, 9, 5, 3}), u"2001/01/20 9:05:03");
  EXPECT_EQ(FormatDateTime({2001, 1, 10, 21, 5, 33}), u"2001/01/10 21:05:33");
  EXPECT_EQ(FormatDateTime({2026, 12, 31, 0, 0, 0}), u"2026/12/31 0:00:00");
}

// Pieces are taken at fixed positions. In "2001/1/5 9:00:00" the month is characters 6–7, "1/",
// and the day is 9–10, " 9". Short text gives shorter or empty pieces instead of failing.
TEST(DateTimeText, CutByPositionWithoutParsing) {
  const struct {
    std::u16string text, year, month, day;
  } cases[] = {
      {u"2001/01/10 21:05:33", u"2001", u"01", u"10"},
      {u"2001/1/5 9:00:00", u"2001", u"1/", u" 9"},  // no leading zeros: cut as it stands
      {u"", u"", u"", u""},
      {u"2001/0", u"2001", u"0", u""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CutYear(c.text), c.year);
    EXPECT_EQ(CutMonth(c.text), c.month);
    EXPECT_EQ(CutDay(c.text), c.day);
  }
}

// Texts pass only if the position cuts give a real calendar date, and then either end or go on to
// H:MM:SS within a day. Padding, separators, digit width and trailing characters all count.
TEST(DateTimeText, WhichTextsAreDateTimes) {
  const struct {
    std::u16string text;
    bool is_date_time;
  } cases[] = {
      {u"2001/01/20 9:05:03", true},
      {u"2001/01/20 23:59:59", true},
      {u"2001/01/20", true},
      {u"2000/02/29 0:00:00", true},
      {u"", false},
      {u"2001/1/5 9:00:00", false},  // the query cuts "1/" and " 9"
      {u"2001/1/20", false},
      {u"2001/001/20", false},
      {u"2001/02/29 9:05:03", false},  // no such day
      {u"2001/13/01", false},
      {u"2001/00/10", false},
      {u"2001-01-20 9:05:03", false},
      {u"2001/01/20 24:00:00", false},
      {u"2001/01/20 9:60:00", false},
      {u"2001/01/20 9:05", false},
      {u"2001/01/20 9:05:03x", false},
      {u"2001/01/20x", false},
      {u"きのう", false},
      {u"２００１/01/20", false},  // full-width digits
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsDateTimeText(c.text), c.is_date_time) << ToUtf8(c.text);
  }
}

// 2000 is a leap year, so seven days before 3 March is 25 February, but 24 February in 2001. The
// time of day is kept unchanged.
TEST(DateTimeText, DaysBeforeCrossesMonthsYearsAndLeapDays) {
  const struct {
    DateTime from;
    int days;
    DateTime expected;
  } cases[] = {
      {{2001, 1, 20, 9, 5, 3}, 7, {2001, 1, 13, 9, 5, 3}},
      {{2001, 3, 3, 0, 0, 0}, 7, {2001, 2, 24, 0, 0, 0}},
      {{2000, 3, 3, 12, 0, 0}, 7, {2000, 2, 25, 12, 0, 0}},
      {{2001, 1, 5, 23, 59, 59}, 7, {2000, 12, 29, 23, 59, 59}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatDateTime(DaysBefore(c.from, c.days)), FormatDateTime(c.expected));
  }
}

// Positions count from one, and the length is cut at the end of the text. A start of 0 or past the
// end gives the empty text.
TEST(Mid, PositionsCountFromOne) {
  EXPECT_EQ(Mid(u"abcdef", 1, 2), u"ab");
  EXPECT_EQ(Mid(u"abcdef", 5, 10), u"ef");
  EXPECT_EQ(Mid(u"abcdef", 7, 1), u"");
  EXPECT_EQ(Mid(u"abcdef", 0, 1), u"");
}

// The default value gives the empty text, and FromText hands back exactly what it was given.
// FromDateTime uses the same format as FormatDateTime.
TEST(LastAccess, TextOfEachKind) {
  EXPECT_EQ(LastAccess().ToText(), u"");
  EXPECT_EQ(LastAccess::FromText(u"hand edited").ToText(), u"hand edited");
  EXPECT_EQ(LastAccess::FromDateTime({2001, 1, 20, 9, 5, 3}).ToText(), u"2001/01/20 9:05:03");
}

// The slash is added only when it is missing, so "/" stays as it is. ExecutableDir must already
// end in one.
TEST(AppDir, TrailingSlashAppendedOnce) {
  EXPECT_EQ(WithTrailingSlash("/opt/app"), "/opt/app/");
  EXPECT_EQ(WithTrailingSlash("/opt/app/"), "/opt/app/");
  EXPECT_EQ(WithTrailingSlash("/"), "/");
  EXPECT_EQ(ExecutableDir().back(), '/');
}

}  // namespace
}  // namespace mirune
