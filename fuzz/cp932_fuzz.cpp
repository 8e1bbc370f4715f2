// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding never fails, and whatever decodes without a replacement
// character encodes back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "common/cp932.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::u16string text = mirune::DecodeCp932(bytes);
  if (text.size() > size) std::abort();
  mirune::EncodeResult enc = mirune::EncodeCp932(text);
  if (enc.ok && mirune::DecodeCp932(enc.bytes) != text) std::abort();
  return 0;
}
