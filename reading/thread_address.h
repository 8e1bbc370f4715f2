// SPDX-License-Identifier: GPL-3.0-or-later
// Cutting a BBS page address: the thread number, the comment count and the
// read-up-to number the read log keeps. Positions count characters from 1.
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
  // What the read log keeps for this visit: the comment count's text as a
  // whole number, 999 for 1000 or more (the log's field holds three
  // digits); 0 when the text is not a whole number.
  int read_up_to = 0;
};

ThreadAddress CutThreadAddress(std::u16string_view address);

}  // namespace mirune
