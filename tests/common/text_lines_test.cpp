// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/text_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mirune {
namespace {

TEST(SplitLines, CrLfAndLoneCrEndALineLoneLfDoesNot) {
  const struct {
    std::u16string text;
    std::vector<std::u16string> lines;
  } cases[] = {
      {u"", {}},
      {u"a", {u"a"}},
      {u"a\r\n", {u"a"}},
      {u"a\r\nb", {u"a", u"b"}},
      {u"a\rb\r", {u"a", u"b"}},
      {u"a\nb\r\n", {u"a\nb"}},
      {u"\r\n\r\n", {u"", u""}},
      {u"a\r\r\nb", {u"a", u"", u"b"}},
      {u"a\n", {u"a\n"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitLines(c.text), c.lines);
}

TEST(JoinLinesCrLf, EveryLineEndsInCrLf) {
  EXPECT_EQ(JoinLinesCrLf({u"a", u"", u"b"}), u"a\r\n\r\nb\r\n");
  EXPECT_EQ(JoinLinesCrLf({}), u"");
}

}  // namespace
}  // namespace mirune
