// Cutting a BBS page address: the thread number, the comment count and the
// new read-up-to number. Positions count characters from 1.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace mirune {

struct ThreadAddress {
  // Position of the fourth "/" (0 when the address has fewer than four).
  std::size_t p = 0;
  // Six characters from p+1: fewer when the address ends sooner; the first
  // six of the address when p is 0.
  std::u16string thread_number;
  // Characters p+8 up to the first "." at or after p, as a 16-bit whole
  // number; 0 when they do not make one.
  std::int16_t comment_count = 0;
  // From the characters at p+7, p+8 and p+9 (0-999): two digits when the
  // third is ".", three otherwise; every non-digit counts as 0.
  int read_up_to = 0;
};

ThreadAddress CutThreadAddress(std::u16string_view address);

}  // namespace mirune
