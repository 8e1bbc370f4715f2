// SPDX-License-Identifier: GPL-3.0-or-later
// Any update log reads without crashing, and whatever the entries hold, the
// eight lines written for them are plain CP932 lines without line breaks
// that read back to the same entries. The input is used twice: as the bytes
// of a log file, and as UTF-16 code units for an arbitrary fingerprint.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/cp932.h"
#include "common/text_lines.h"
#include "watch/update_log.h"

namespace {

void CheckRoundTrip(const mirune::UpdateEntries& entries) {
  std::vector<std::u16string> lines;
  for (const auto& e : entries) {
    lines.push_back(mirune::EncodeLogLine(e));
    if (lines.back().find_first_of(u"\r\n") != std::u16string::npos) std::abort();
  }
  mirune::EncodeResult enc = mirune::EncodeCp932(mirune::JoinLinesCrLf(lines));
  if (!enc.ok) std::abort();
  std::vector<std::u16string> read = mirune::SplitLines(mirune::DecodeCp932(enc.bytes));
  if (read.size() != entries.size()) std::abort();
  if (mirune::EntriesFromLines(read, u"fallback") != entries) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  CheckRoundTrip(
      mirune::EntriesFromLines(mirune::SplitLines(mirune::DecodeCp932(bytes)), u"/log/update.log"));

  std::u16string units;
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    units.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  }
  mirune::UpdateEntries entries;
  for (std::size_t k = 0; k < entries.size(); ++k) {
    entries[k] = units.substr(std::min(units.size(), k * 3), 20);
  }
  CheckRoundTrip(entries);
  return 0;
}
