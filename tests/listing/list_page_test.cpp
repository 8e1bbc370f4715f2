// SPDX-License-Identifier: GPL-3.0-or-later
#include "listing/list_page.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "common/utf.h"
#include "tests/listing/list_page_reference.h"

namespace mirune {
namespace {

const std::u16string kBase = u"http://bbs.test/";

// `n` characters that differ from their neighbours, so a wrong cut shows.
std::u16string Filler(std::size_t n, char16_t first = u'A') {
  std::u16string s;
  for (std::size_t i = 0; i < n; ++i) s += static_cast<char16_t>(first + i % 26);
  return s;
}

TEST(CutHeaderTest, KeepsThePageFrom246CharactersAfterTheMark) {
  const std::u16string nine = Filler(9);
  const std::u16string marked = nine + u"防熱" + Filler(300, u'a');  // mark at position 10
  const std::u16string plain = Filler(300);
  const std::u16string twice = u"防熱" + Filler(100) + u"防熱" + Filler(300);  // mark at 1
  const struct {
    const char* name;
    std::u16string page;
    std::u16string expected;
  } cases[] = {
      {"mark at position 10", marked, u"<html>" + marked.substr(255)},
      {"first mark counts", twice, u"<html>" + twice.substr(246)},
      {"no mark drops 245", plain, u"<html>" + plain.substr(245)},
      {"no mark, 246 characters", Filler(246), u"<html>" + Filler(246).substr(245)},
      {"no mark, 245 characters", Filler(245), u"<html>"},
      {"short page", u"<html><body>防熱</body></html>", u"<html>"},
      {"empty page", u"", u"<html>"},
      {"mark, page ends right before the start", u"防熱" + Filler(244), u"<html>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CutHeader(c.page), c.expected);
    EXPECT_EQ(reference::CutHeader(c.page), c.expected);
  }
}

// One table for the three editing loops; each row is also checked against
// the plain loop.
struct EditCase {
  const char* name;
  std::u16string page;
  std::u16string expected;
};

TEST(RepairLinksTest, ParentLinksBecomeTheBaseAddress) {
  const EditCase cases[] = {
      {"two links", u"<a href=\"../hofu/bbs/000123.html\">a</a><a href=\"../ube/\">b</a>",
       u"<a href=\"http://bbs.test/hofu/bbs/000123.html\">a</a>"
       u"<a href=\"http://bbs.test/ube/\">b</a>"},
      {"one after the other", u"../../x", u"http://bbs.test/http://bbs.test/x"},
      {"dots before", u"..../", u"..http://bbs.test/"},
      {"dots and slashes", u"...//", u".http://bbs.test//"},
      {"no link", u"./a/ ../ .. / ", u"./a/ http://bbs.test/ .. / "},
      {"nothing", u"", u""},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RepairLinks(c.page, kBase), c.expected);
    EXPECT_EQ(reference::Repeat(c.page, u"../", kBase, 0), c.expected);
  }
}

TEST(RemoveSmallPrintTest, DeletesOpeningTagsOnlyInLowerCase) {
  const EditCase cases[] = {
      {"tag and closing tag", u"<small>(3)</small>", u"(3)</small>"},
      {"capitals stay", u"<SMALL>(3)</SMALL><Small>", u"<SMALL>(3)</SMALL><Small>"},
      {"deletion joins a new tag", u"<sm<small>all>x", u"x"},
      {"nested twice", u"<sm<sm<small>all>all>", u""},
      {"tag after a half", u"<<small>small>>", u">"},
      {"incomplete", u"<small <smal>", u"<small <smal>"},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RemoveSmallPrint(c.page), c.expected);
    EXPECT_EQ(reference::Repeat(c.page, u"<small>", u"", 0), c.expected);
  }
}

TEST(RemoveTargetsTest, DeletesTheAttributeAndEightCharacters) {
  const EditCase cases[] = {
      {"quoted _blank", u"<a href=\"x\" target=\"_blank\">t</a>", u"<a href=\"x\" >t</a>"},
      {"eight characters whatever they are", u"<a target=\"_top\">t</a>", u"<a </a>"},
      {"fewer than eight left", u"<a target=_top", u"<a "},
      {"at the very end", u"abc target=", u"abc "},
      {"capitals stay", u"TARGET=\"_blank\"", u"TARGET=\"_blank\""},
      {"deletion joins a new attribute", u"tartarget=12345678get=abcdefghZ", u"Z"},
      {"attribute inside the eight", u"target=target=12345678X", u"2345678X"},
      {"joined one reaches the end", u"tartarget=12345678get=ab", u""},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RemoveTargets(c.page), c.expected);
    EXPECT_EQ(reference::Repeat(c.page, u"target=", u"", 8), c.expected);
  }
}

TEST(RewriteListPageTest, StepsRunInOrderOnTheCutPage) {
  const std::u16string header = Filler(20) + u"防熱" + Filler(244);  // list starts right after
  const struct {
    const char* name;
    std::u16string list;
    std::u16string expected;
  } cases[] = {
      {"a row", u"<small>●</small><a href=\"../hofu/bbs/000123.html\" target=\"_blank\">題</a>",
       u"<html>●</small><a href=\"http://bbs.test/hofu/bbs/000123.html\" >題</a>"},
      // Deleting small print can make a target attribute, which then goes too.
      {"small print then target", u"tar<small>get=12345678Y", u"<html>Y"},
      // The header cut comes first: a link before the start is not kept.
      {"empty list", u"", u"<html>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RewriteListPage(u"../" + header + c.list, kBase), c.expected);
  }
}

TEST(ListPageFileTextTest, EndsInCrLfAndReplacesUndecodableBytes) {
  EXPECT_EQ(ListPageFileText(u"<html>a"), u"<html>a\r\n");
  EXPECT_EQ(ListPageFileText(u"<html>\uFFFDb\uFFFD"), u"<html>?b?\r\n");
  EXPECT_EQ(ListPageFileText(u""), u"\r\n");
}

TEST(RewriteEquivalenceTest, GeneratedAnswersMatchThePlainLoops) {
  for (std::uint32_t seed = 1; seed <= 4; ++seed) {
    for (std::size_t size : {0u, 300u, 5000u, 40000u}) {
      const std::u16string page = reference::GenerateSearchAnswer(size, seed);
      SCOPED_TRACE(size);
      const std::optional<std::u16string> linear = RewriteListPage(page, kBase);
      ASSERT_TRUE(linear.has_value());
      EXPECT_EQ(*linear, reference::RewriteListPage(page, kBase));
    }
  }
}

// Pages put together from pieces of the sought texts, so that edits meet,
// overlap and create new occurrences all the time.
std::u16string RandomPage(std::mt19937& rng) {
  static const std::vector<std::u16string> pieces = {
      u"<small>", u"<sm", u"all>", u"<", u"s",  u"m",  u"a",   u"l", u">",
      u"target=", u"tar", u"get=", u"t", u"r",  u"g",  u"e",   u"=", u"../",
      u"..",      u".",   u"/",    u"x", u"防", u"熱", u"防熱"};
  std::u16string page;
  const std::size_t n = rng() % 120;
  for (std::size_t i = 0; i < n; ++i) page += pieces[rng() % pieces.size()];
  // Mostly short pages, so the header cut often leaves only "<html>";
  // prefix some with a mark close to the front to keep the rest.
  if (rng() % 2) page = Filler(rng() % 8) + u"防熱" + Filler(244) + page;
  return page;
}

TEST(RewriteEquivalenceTest, RandomPagesMatchThePlainLoops) {
  std::mt19937 rng(20010115);
  for (int i = 0; i < 4000; ++i) {
    const std::u16string page = RandomPage(rng);
    const std::optional<std::u16string> linear = RewriteListPage(page, kBase);
    ASSERT_TRUE(linear.has_value());
    ASSERT_EQ(*linear, reference::RewriteListPage(page, kBase)) << ToUtf8(page);
  }
}

// Any pattern, replacement and extra length over a tiny alphabet, including
// replacements that take part in new occurrences and ones that never let the
// plain loop end.
TEST(RewriteEquivalenceTest, AnyRepeatedEditMatchesThePlainLoop) {
  std::mt19937 rng(7);
  auto random_text = [&](std::size_t max_len) {
    std::u16string s;
    for (std::size_t n = rng() % (max_len + 1); n > 0; --n)
      s += static_cast<char16_t>(u'a' + rng() % 3);
    return s;
  };
  int endless = 0, active = 0;
  for (int i = 0; i < 20000; ++i) {
    std::u16string pattern = random_text(3);
    if (pattern.empty()) pattern = u"a";
    const std::u16string replacement = random_text(4);
    const std::size_t extra = rng() % 3;
    const std::u16string text = random_text(14);
    const std::optional<std::u16string> expected =
        reference::Repeat(text, pattern, replacement, extra, 400);
    const std::optional<std::u16string> actual =
        ApplyRepeatedly(text, RepeatedEdit{pattern, replacement, extra});
    if (!expected) ++endless;
    if (!replacement.empty() && !IsInertReplacement(pattern, replacement)) ++active;
    ASSERT_EQ(actual, expected) << ToUtf8(text) << " / " << ToUtf8(pattern) << " -> "
                                << ToUtf8(replacement) << " +" << extra;
  }
  // The random cases did reach both kinds of hard case.
  EXPECT_GT(endless, 0);
  EXPECT_GT(active, 0);
}

TEST(IsInertReplacementTest, FindsEveryWayAReplacementCanJoinAnOccurrence) {
  const struct {
    const char16_t* pattern;
    const char16_t* replacement;
    bool inert;
  } cases[] = {
      {u"../", u"http://bbs.test/", true},
      {u"../", u"/x/", false},          // ".." before it
      {u"../", u"./x/", false},         // "." before it
      {u"../", u"http://h/..", false},  // "/" after it
      {u"../", u"a../b", false},        // holds it
      {u"../", u".", false},            // fits inside
      {u"../", u"", false},             // a deletion joins its neighbours
      {u"<small>", u"x", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsInertReplacement(c.pattern, c.replacement), c.inert)
        << ToUtf8(c.pattern) << " -> " << ToUtf8(c.replacement);
  }
}

TEST(RepairLinksTest, BaseAddressHoldingAParentLinkIsRefused) {
  // The plain loop would never end here.
  EXPECT_EQ(RepairLinks(u"a../b", u"http://h/../"), std::nullopt);
  // Without a link to repair there is nothing to loop over.
  EXPECT_EQ(RepairLinks(u"ab", u"http://h/../"), u"ab");
}

}  // namespace
}  // namespace mirune
