#include "reading/thread_address.h"

#include <limits>

#include "common/datetime.h"

namespace mirune {
namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The character at a position counted from 1; 0 past the end.
char16_t CharAt(std::u16string_view text, std::size_t pos1) {
  return pos1 >= 1 && pos1 <= text.size() ? text[pos1 - 1] : 0;
}

int DigitValue(char16_t c) { return IsDigit(c) ? c - u'0' : 0; }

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

std::int16_t CommentCount(std::u16string_view address, std::size_t p) {
  if (p == 0) return 0;
  std::size_t dot = address.find(u'.', p - 1);
  if (dot == std::u16string_view::npos) return 0;
  const std::size_t start = p + 8;  // position counted from 1
  const std::size_t dot_pos = dot + 1;
  if (dot_pos <= start) return 0;  // empty or negative stretch
  return WholeNumber16(Mid(address, start, dot_pos - start));
}

int ReadUpTo(std::u16string_view address, std::size_t p) {
  const char16_t c7 = CharAt(address, p + 7);
  const char16_t c8 = CharAt(address, p + 8);
  const char16_t c9 = CharAt(address, p + 9);
  if (c9 == u'.') return DigitValue(c7) * 10 + DigitValue(c8);
  return DigitValue(c7) * 100 + DigitValue(c8) * 10 + DigitValue(c9);
}

}  // namespace

ThreadAddress CutThreadAddress(std::u16string_view address) {
  ThreadAddress cut;
  cut.p = FourthSlash(address);
  cut.thread_number = Mid(address, cut.p + 1, 6);
  cut.comment_count = CommentCount(address, cut.p);
  cut.read_up_to = ReadUpTo(address, cut.p);
  return cut;
}

}  // namespace mirune
