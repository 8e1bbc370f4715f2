// SPDX-License-Identifier: GPL-3.0-or-later
// Conversion between the BBS's code page (CP932, Windows-31J) and UTF-16.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace mirune {

// Decodes CP932 bytes. Never fails: every byte that does not start a valid
// character (and a lead byte cut off at the end) becomes one U+FFFD, and
// decoding goes on with the next byte, so the same input always gives the
// same text.
std::u16string DecodeCp932(std::string_view bytes);

// A text decoded from CP932 holds U+FFFD where a byte did not decode, which
// CP932 cannot take back. Where a file is written back from such a text,
// each becomes "?", so one bad byte never stops the write.
std::u16string UndecodableAsQuestionMark(std::u16string text);

struct EncodeResult {
  bool ok = false;
  std::string bytes;          // the encoded text when ok
  std::size_t bad_index = 0;  // index of the first character CP932 cannot hold
};

// Encodes UTF-16 text as CP932. A character CP932 cannot hold (or a lone
// surrogate) is reported, never replaced.
EncodeResult EncodeCp932(std::u16string_view text);

// The characters of `text` CP932 cannot hold (a surrogate pair is one
// character), each once, in the order they first appear.
std::vector<std::u16string> UnencodableCharacters(std::u16string_view text);

}  // namespace mirune
