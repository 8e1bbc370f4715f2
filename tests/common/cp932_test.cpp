// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/cp932.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/utf.h"

namespace mirune {
namespace {

struct Golden {
  std::u16string text;
  std::string bytes;
};

TEST(Cp932, GoldenBytesBothWays) {
  const Golden cases[] = {
      {u"\uFF5E", "\x81\x60"},  // FULLWIDTH TILDE, not WAVE DASH
      {u"\uFF0D", "\x81\x7C"},  // FULLWIDTH HYPHEN-MINUS
      {u"①", "\x87\x40"},       // NEC special row
      {u"㈱", "\x87\x8A"},
      {u"\\", "\x5C"},  // backslash, not yen
      {u"~", "\x7E"},
      {u"\u3000", "\x81\x40"},  // ideographic space
      {u"（", "\x81\x69"},
      {u"）", "\x81\x6A"},
      {u"投稿番号", "\x93\x8A\x8D\x65\x94\xD4\x8D\x86"},
      {u"ｱ", "\xB1"},  // half-width katakana is one byte
      {u"", ""},
  };
  for (const auto& c : cases) {
    EncodeResult enc = EncodeCp932(c.text);
    ASSERT_TRUE(enc.ok);
    EXPECT_EQ(enc.bytes, c.bytes);
    EXPECT_EQ(DecodeCp932(c.bytes), c.text);
  }
}

TEST(Cp932, InvalidBytesBecomeReplacementAndTheRestSurvives) {
  const struct {
    std::string bytes;
    std::u16string text;
  } cases[] = {
      {"a\x80z", u"a\uFFFDz"},                  // 0x80 is unassigned
      {"\x82\xA0\xFF\x82\xA0", u"あ\uFFFDあ"},  // 0xFF is unassigned
      {"ab\x82", u"ab\uFFFD"},                  // lead byte cut off at the end
      {"\x82\x20x", u"\uFFFD x"},               // lead byte with an invalid trail
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeCp932(c.bytes), c.text) << c.bytes;
    EXPECT_EQ(DecodeCp932(c.bytes), DecodeCp932(c.bytes));  // the same every time
  }
}

TEST(Cp932, LongTextRoundTrips) {
  std::u16string text;
  for (int i = 0; i < 20000; ++i) text += u"彦島の掲示板 ～①\r\n";
  EncodeResult enc = EncodeCp932(text);
  ASSERT_TRUE(enc.ok);
  EXPECT_EQ(DecodeCp932(enc.bytes), text);
}

TEST(Cp932, UnencodableCharacterIsReportedNotReplaced) {
  const struct {
    std::u16string text;
    std::size_t bad_index;
  } cases[] = {
      {u"ab\u00E9c", 2},  // é has no CP932 code
      {u"😀", 0},          // outside the BMP
      {u"xy\xD800", 2},   // lone surrogate
      {u"한국", 0},       // Hangul
      {u"a\u00A5", 1},    // yen sign: iconv would give 0x5C, which reads back as "\\"
  };
  for (const auto& c : cases) {
    EncodeResult enc = EncodeCp932(c.text);
    EXPECT_FALSE(enc.ok);
    EXPECT_EQ(enc.bad_index, c.bad_index);
  }
}

}  // namespace
}  // namespace mirune

namespace mirune {
namespace {

// What the reply form names before sending: each character CP932 has no
// code for, once, in order; NEC and IBM extensions and the backslash/tilde
// rows are CP932's own and pass.
TEST(UnencodableCharactersTest, NamesEachCharacterOnce) {
  const struct {
    std::u16string text;
    std::vector<std::u16string> expected;
  } cases[] = {
      {u"", {}},
      {u"あ漢字①㈱～\\ abc\r\n", {}},
      {u"絵文字😀と😀", {u"😀"}},
      {u"𠮷野家と\u00e9t\u00e9", {u"𠮷", u"\u00e9"}},
      {u"a\u20acb\u20ac", {u"\u20ac"}},  // no euro sign in CP932
      {std::u16string(u"x") + char16_t(0xD800) + u"y", {std::u16string(1, char16_t(0xD800))}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UnencodableCharacters(c.text), c.expected) << ToUtf8(c.text);
  }
}

}  // namespace
}  // namespace mirune
