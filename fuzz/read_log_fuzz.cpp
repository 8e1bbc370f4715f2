// SPDX-License-Identifier: GPL-3.0-or-later
// Any read log reads without crashing; a lookup then writes exactly 100
// lines that read back to the same slots.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/cp932.h"
#include "common/text_lines.h"
#include "reading/read_log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using mirune::kReadLogSlots;
  // The first six bytes are the thread number looked up, the rest the log.
  const std::size_t head = size < 6 ? size : 6;
  std::u16string thread;
  for (std::size_t i = 0; i < head; ++i) thread += static_cast<char16_t>(u'0' + data[i] % 10);
  const std::string_view bytes(reinterpret_cast<const char*>(data) + head, size - head);

  mirune::ReadLog log = mirune::ParseReadLog(mirune::SplitLines(mirune::DecodeCp932(bytes)));
  if (log.candidate < 0 || log.candidate >= kReadLogSlots) std::abort();
  for (int k = 0; k < kReadLogSlots; ++k) {
    if (log.thread[k].size() > 6 || log.count[k].size() > 3) std::abort();
  }
  const mirune::LookupOutcome out = mirune::LookUpThread(log, thread, size ? data[0] % 1000 : 0);
  if (out.slot < 0 || out.slot >= kReadLogSlots || log.thread[out.slot] != thread) std::abort();

  // Slots that hold no CR keep their line; six-character ones read back as is.
  const auto lines = mirune::SplitLines(mirune::SerializeReadLog(log));
  if (lines.size() != static_cast<std::size_t>(kReadLogSlots)) std::abort();
  const mirune::ReadLog again = mirune::ParseReadLog(lines);
  for (int k = 0; k < kReadLogSlots; ++k) {
    if (log.thread[k].size() == 6 && again.thread[k] != log.thread[k]) std::abort();
  }
  return 0;
}
