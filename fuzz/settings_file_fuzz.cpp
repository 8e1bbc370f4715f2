// SPDX-License-Identifier: GPL-3.0-or-later
// Any settings file reads without crashing, a file that reads as five
// lines writes back to five lines that read the same, and saved back as
// read it keeps every line's bytes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/file_write.h"
#include "settings/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = "/tmp/mirune_settings_fuzz_" + std::to_string(getpid());
  mirune::WriteFileAtomic(path, std::string(reinterpret_cast<const char*>(data), size));
  mirune::SettingsRead read = mirune::ReadSettingsFile(path);
  if (read.count < 0 || read.count > 5) std::abort();
  if (read.ok()) {
    auto written = mirune::WriteSettingsLines(path, read.lines);
    if (written.status == mirune::SettingsWrite::Status::kOk) {
      mirune::SettingsRead again = mirune::ReadSettingsFile(path);
      // A line holding a lone CR or LF cannot come back the same; others do.
      bool plain = true;
      for (const auto& l : read.lines)
        plain = plain && l.find_first_of(u"\r\n") == std::u16string::npos;
      if (plain && again.lines != read.lines) std::abort();
    }
    // Saved back unchanged (the close's save), every line keeps its bytes,
    // whatever they are.
    auto kept = mirune::WriteSettingsLines(path, read.lines, read,
                                           mirune::UnencodableLine::kAsQuestionMark);
    if (kept.status == mirune::SettingsWrite::Status::kOk) {
      mirune::SettingsRead again = mirune::ReadSettingsFile(path);
      if (again.raw != read.raw) std::abort();
    }
  }
  unlink(path.c_str());
  return 0;
}
