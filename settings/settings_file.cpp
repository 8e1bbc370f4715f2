#include "settings/settings_file.h"

#include "common/cp932.h"
#include "common/file_write.h"
#include "common/text_lines.h"

namespace mirune {

SettingsRead ReadSettingsFile(const std::string& path) {
  SettingsRead read;
  auto lines = ReadLinesCp932(path);
  if (!lines) return read;
  read.file_found = true;
  for (std::size_t i = 0; i < lines->size() && i < read.lines.size(); ++i) {
    read.lines[i] = (*lines)[i];
    read.count = static_cast<int>(i) + 1;
  }
  return read;
}

SettingsWrite WriteSettingsLines(const std::string& path,
                                 const std::array<std::u16string, kSettingsLines>& lines) {
  SettingsWrite result;
  std::string bytes;
  for (int i = 0; i < kSettingsLines; ++i) {
    EncodeResult enc = EncodeCp932(lines[i]);
    if (!enc.ok) {
      result.status = SettingsWrite::Status::kUnencodable;
      result.bad_line = i + 1;
      return result;
    }
    bytes += enc.bytes;
    bytes += "\r\n";
  }
  result.status = WriteFileAtomic(path, bytes, FileMode::kOwnerOnly)
                      ? SettingsWrite::Status::kOk
                      : SettingsWrite::Status::kIoError;
  return result;
}

std::array<std::u16string, kSettingsLines> SettingsLinesOf(const PosterFields& f,
                                                           const LastAccess& last_access) {
  return {f.handle, f.pass, f.mail, f.homepage, last_access.ToText()};
}

bool ApplySettingsRead(const SettingsRead& read, PosterFields& fields, LastAccess& last_access) {
  std::u16string* targets[] = {&fields.handle, &fields.pass, &fields.mail, &fields.homepage};
  for (int i = 0; i < read.count && i < 4; ++i) *targets[i] = read.lines[i];
  if (read.count == kSettingsLines) last_access = LastAccess::FromText(read.lines[4]);
  return read.ok();
}

}  // namespace mirune
