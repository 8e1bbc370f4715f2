// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/demo_bbs/civil_time.h"

#include <gtest/gtest.h>

namespace mirune::demo_bbs {
namespace {

TEST(ParseDateTime, AcceptsTheDateTimeTextOnly) {
  struct Case {
    const char* text;
    bool ok;
    DateTime expected;
  };
  const Case cases[] = {
      {"2001/01/20 9:05:03", true, {2001, 1, 20, 9, 5, 3}},
      {"2001/01/20 21:05:33", true, {2001, 1, 20, 21, 5, 33}},
      {"2000/02/29 0:00:00", true, {2000, 2, 29, 0, 0, 0}},
      {"2001/02/29 0:00:00", false, {}},  // no leap year
      {"2001/1/20 9:05:03", false, {}},   // month without its zero
      {"2001/01/20 24:00:00", false, {}},
      {"2001/01/20 9:5:03", false, {}},
      {"2001/01/20", false, {}},
      {"2001/01/20 9:05:03 ", false, {}},
      {"", false, {}},
  };
  for (const Case& c : cases) {
    const auto parsed = ParseDateTime(c.text);
    EXPECT_EQ(parsed.has_value(), c.ok) << c.text;
    if (parsed && c.ok) {
      EXPECT_EQ(*parsed, c.expected) << c.text;
    }
  }
}

TEST(AddSeconds, CrossesDaysMonthsAndLeapYears) {
  struct Case {
    DateTime from;
    long long seconds;
    DateTime expected;
  };
  const Case cases[] = {
      {{2001, 1, 20, 9, 5, 3}, 1, {2001, 1, 20, 9, 5, 4}},
      {{2001, 1, 1, 0, 0, 0}, -1, {2000, 12, 31, 23, 59, 59}},
      {{2000, 2, 28, 12, 0, 0}, 86400, {2000, 2, 29, 12, 0, 0}},
      {{2001, 2, 28, 12, 0, 0}, 86400, {2001, 3, 1, 12, 0, 0}},
      {{2001, 3, 1, 0, 0, 0}, -9 * 86400LL, {2001, 2, 20, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AddSeconds(c.from, c.seconds), c.expected) << c.seconds;
  }
}

}  // namespace
}  // namespace mirune::demo_bbs
