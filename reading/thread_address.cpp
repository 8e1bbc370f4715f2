// SPDX-License-Identifier: GPL-3.0-or-later
#include "reading/thread_address.h"

#include <algorithm>
#include <limits>

#include "common/datetime.h"

namespace mirune {
namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

std::size_t FourthSlash(std::u16string_view address) {
  std::size_t from = 0;  // index where the next search starts
  std::size_t hit = std::u16string_view::npos;
  for (int i = 0; i < 4; ++i) {
    hit = address.find(u'/', from);
    if (hit == std::u16string_view::npos) return 0;
    from = hit + 1;
  }
  return hit + 1;
}

// A non-empty run of decimal digits that fits a 16-bit signed integer; 0
// otherwise.
std::int16_t WholeNumber16(std::u16string_view text) {
  if (text.empty()) return 0;
  long value = 0;
  for (char16_t c : text) {
    if (!IsDigit(c)) return 0;
    value = value * 10 + (c - u'0');
    if (value > std::numeric_limits<std::int16_t>::max()) return 0;
  }
  return static_cast<std::int16_t>(value);
}

// The characters p+8 up to the first "." at or after p: the comment count's
// text. Empty when p is 0, there is no such "." or the stretch is empty.
std::u16string_view CountText(std::u16string_view address, std::size_t p) {
  if (p == 0) return {};
  std::size_t dot = address.find(u'.', p - 1);
  if (dot == std::u16string_view::npos) return {};
  const std::size_t start = p + 8;  // position counted from 1
  const std::size_t dot_pos = dot + 1;
  if (dot_pos <= start) return {};  // empty or negative stretch
  return address.substr(start - 1, dot_pos - start);
}

// The read-up-to number the read log's three-character field keeps: the
// comment count, 999 for a count of 1000 or more; 0 when the count's text is
// not a whole number.
int ReadUpTo(std::u16string_view count_text) {
  constexpr int kMost = 999;
  if (count_text.empty()) return 0;
  int value = 0;
  for (char16_t c : count_text) {
    if (!IsDigit(c)) return 0;
    value = std::min(value * 10 + (c - u'0'), kMost + 1);
  }
  return std::min(value, kMost);
}

}  // namespace

ThreadAddress CutThreadAddress(std::u16string_view address) {
  ThreadAddress cut;
  cut.p = FourthSlash(address);
  cut.thread_number = Mid(address, cut.p + 1, 6);
  const std::u16string_view count_text = CountText(address, cut.p);
  cut.comment_count = WholeNumber16(count_text);
  cut.read_up_to = ReadUpTo(count_text);
  return cut;
}

}  // namespace mirune
