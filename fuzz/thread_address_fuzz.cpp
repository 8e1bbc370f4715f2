// SPDX-License-Identifier: GPL-3.0-or-later
// Any address cuts without crashing, and the cut values stay in range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "reading/thread_address.h"

// Reads the input as UTF-16 code units, cuts that address, and aborts when a cut value leaves its
// range: the cut position past a slash, a thread number of at most six units found there, and
// read_up_to within 0 to 999.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::u16string address;
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    // Low byte first, so 0x41 then 0x30 gives U+3041; an odd last byte is dropped.
    address += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
  }
  const mirune::ThreadAddress cut = mirune::CutThreadAddress(address);
  if (cut.p > address.size()) std::abort();
  if (cut.p != 0 && address[cut.p - 1] != u'/') std::abort();
  if (cut.thread_number.size() > 6) std::abort();
  if (address.compare(cut.p, cut.thread_number.size(), cut.thread_number) != 0) std::abort();
  if (cut.comment_count < 0) std::abort();
  if (cut.read_up_to < 0 || cut.read_up_to > 999) std::abort();
  return 0;
}
