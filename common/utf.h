// SPDX-License-Identifier: GPL-3.0-or-later
// UTF-16 <-> UTF-8, used only at the boundary to GTK, WebKit and file names.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace mirune {

std::string ToUtf8(std::u16string_view text);
// Invalid UTF-8 becomes U+FFFD.
std::u16string FromUtf8(std::string_view text);

// Short form for string literals in code: u"..." stays as is; this is for
// building UTF-16 from ASCII std::string such as file paths.
inline std::u16string Ascii16(std::string_view text) { return FromUtf8(text); }

// UTF-16 code units that are halves of a surrogate pair.
constexpr bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
constexpr bool IsSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// The code units of the character at `i` of `text` (i < size): 2 for a
// surrogate pair, else 1 (a lone surrogate counts as one character).
constexpr std::size_t CharacterUnitsAt(std::u16string_view text, std::size_t i) {
  return i + 1 < text.size() && IsHighSurrogate(text[i]) && IsLowSurrogate(text[i + 1]) ? 2 : 1;
}

}  // namespace mirune
