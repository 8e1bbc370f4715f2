#include "common/datetime.h"

#include <gtest/gtest.h>

#include "common/app_dir.h"
#include "common/last_access.h"

namespace mirune {
namespace {

TEST(DateTimeText, HourHasNoLeadingZeroTheRestHave) {
  EXPECT_EQ(FormatDateTime({2001, 1, 20, 9, 5, 3}), u"2001/01/20 9:05:03");
  EXPECT_EQ(FormatDateTime({2001, 1, 10, 21, 5, 33}), u"2001/01/10 21:05:33");
  EXPECT_EQ(FormatDateTime({2026, 12, 31, 0, 0, 0}), u"2026/12/31 0:00:00");
}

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

TEST(Mid, PositionsCountFromOne) {
  EXPECT_EQ(Mid(u"abcdef", 1, 2), u"ab");
  EXPECT_EQ(Mid(u"abcdef", 5, 10), u"ef");
  EXPECT_EQ(Mid(u"abcdef", 7, 1), u"");
  EXPECT_EQ(Mid(u"abcdef", 0, 1), u"");
}

TEST(LastAccess, TextOfEachKind) {
  EXPECT_EQ(LastAccess().ToText(), u"");
  EXPECT_EQ(LastAccess::FromText(u"hand edited").ToText(), u"hand edited");
  EXPECT_EQ(LastAccess::FromDateTime({2001, 1, 20, 9, 5, 3}).ToText(), u"2001/01/20 9:05:03");
}

TEST(AppDir, TrailingSlashAppendedOnce) {
  EXPECT_EQ(WithTrailingSlash("/opt/app"), "/opt/app/");
  EXPECT_EQ(WithTrailingSlash("/opt/app/"), "/opt/app/");
  EXPECT_EQ(WithTrailingSlash("/"), "/");
  EXPECT_EQ(ExecutableDir().back(), '/');
}

}  // namespace
}  // namespace mirune
