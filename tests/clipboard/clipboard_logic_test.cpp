// SPDX-License-Identifier: GPL-3.0-or-later
#include "clipboard/clipboard_logic.h"

#include <gtest/gtest.h>

#include "common/utf.h"

namespace mirune {
namespace {

TEST(CopyAddressTest, Table) {
  const struct {
    std::u16string address, expected;
  } cases[] = {
      // No "_slink": unchanged.
      {u"http://bbs.test/hikoshima/012345/10", u"http://bbs.test/hikoshima/012345/10"},
      {u"", u""},
      // The generated list page gives the empty text.
      {u"file:///home/u/mirune/wb1.htm", u""},
      {u"xwb1.htm", u""},
      // "wb1.htm" at the very start is left alone.
      {u"wb1.htm", u"wb1.htm"},
      {u"wb1.htm?x", u"wb1.htm?x"},
      // Exactly the seven characters after "_slink", the rest dropped.
      {u"http://bbs.test/rail/bbs_slink0123456/25", u"http://bbs.test/rail/bbs0123456.html"},
      {u"http://h/a_slinkABCDEFG", u"http://h/aABCDEFG.html"},
      // Fewer than seven characters after "_slink": all of them.
      {u"http://h/a_slink12", u"http://h/a12.html"},
      {u"http://h/a_slink", u"http://h/a.html"},
      // Only the first "_slink" counts.
      {u"http://h/a_slink1234567_slink9", u"http://h/a1234567.html"},
      // "_slink" at the very start is left alone.
      {u"_slink1234567", u"_slink1234567"},
      // Characters outside ASCII count as one each.
      {u"http://h/ß_slink日本語の話だよね", u"http://h/ß日本語の話だよ.html"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CopyAddressOf(c.address), c.expected) << ToUtf8(c.address);
  }
}

TEST(CopyAddressTest, ListPageAddressHoldingSlinkBecomesEmpty) {
  // The list page rule empties the address before the "_slink" rule runs.
  EXPECT_EQ(CopyAddressOf(u"http://h/x_slink1234567/wb1.htm"), u"");
}

TEST(QuoteTextTest, Table) {
  const struct {
    const char* name;
    std::u16string text, expected;
  } cases[] = {
      {"empty clipboard", u"", u"\r>>"},
      {"one line", u"abc", u"\r>>abc"},
      {"two lines", u"a\r\nb", u"\r>>a\r>>b"},
      {"final line break", u"a\r\nb\r\n", u"\r>>a\r>>b\r>>"},
      {"lone LF ends a line", u"a\nb\nc", u"\r>>a\r>>b\r>>c"},
      {"final lone LF", u"a\nb\n", u"\r>>a\r>>b\r>>"},
      {"LF CR is two line ends", u"a\n\rb", u"\r>>a\r>>\r>>b"},
      {"mixed line ends", u"a\r\nb\nc\rd", u"\r>>a\r>>b\r>>c\r>>d"},
      {"lone CR ends a line", u"a\rb", u"\r>>a\r>>b"},
      {"final lone CR", u"a\r", u"\r>>a\r>>"},
      {"empty lines kept", u"a\r\n\r\nb", u"\r>>a\r>>\r>>b"},
      {"only a line break", u"\r\n", u"\r>>\r>>"},
      {"CR LF LF", u"a\r\n\nb", u"\r>>a\r>>\r>>b"},
      {"outside CP932", u"café 😀\r\nü", u"\r>>café 😀\r>>ü"},
      {"Japanese", u"こんにちは\r\n①㈱～", u"\r>>こんにちは\r>>①㈱～"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(QuoteText(c.text), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace mirune
