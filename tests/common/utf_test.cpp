// SPDX-License-Identifier: GPL-3.0-or-later
// UTF-8 <-> UTF-16 at the GTK boundary: every byte that starts no valid
// character becomes one U+FFFD, a lone surrogate becomes U+FFFD, and a NUL
// is a character like any other.
#include "common/utf.h"

#include <gtest/gtest.h>

#include <string>

namespace mirune {
namespace {

using namespace std::string_literals;

TEST(FromUtf8, ValidTextAndOneReplacementPerBadByte) {
  const std::pair<std::string, std::u16string> cases[] = {
      {"", u""},
      {"abc", u"abc"},
      {"\xE3\x81\xBF\xE3\x82\x8B\xE3\x81\xAD", u"みるね"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},
      {"a\0b"s, u"a\0b"s},
      {"\xE3\x81", u"\uFFFD\uFFFD"},                      // cut short at the end
      {"\xE3\x81\x41", u"\uFFFD\uFFFDA"},                 // cut short by a letter
      {"\xC0\x80", u"\uFFFD\uFFFD"},                      // overlong NUL
      {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},            // overlong "/"
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // an encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
      {"\xF8\x88\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"\x80z\xFF", u"\uFFFDz\uFFFD"},
      {"a\xC3", u"a\uFFFD"},
      {"\xEF\xBF\xBE", u"\uFFFE"},    // a noncharacter is still a character
      {"\x82\xA0", u"\uFFFD\uFFFD"},  // CP932 bytes are no UTF-8
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(FromUtf8(in), out) << in;
}

TEST(ToUtf8, PairsJoinLoneSurrogatesBecomeReplacements) {
  const std::pair<std::u16string, std::string> cases[] = {
      {u"", ""},
      {u"みるね", "\xE3\x81\xBF\xE3\x82\x8B\xE3\x81\xAD"},
      {u"\U0001F600", "\xF0\x9F\x98\x80"},
      {u"a\0b"s, "a\0b"s},
      {u"\xD800"
       u"a",
       "\xEF\xBF\xBD"
       "a"},
      {u"a\xD83D", "a\xEF\xBF\xBD"},
      {u"\xDC00", "\xEF\xBF\xBD"},
      {u"\xDC00\xD800", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {u"\xD83D\xD83D\xDE00", "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(ToUtf8(in), out);
}

}  // namespace
}  // namespace mirune
