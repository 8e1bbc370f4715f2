// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings_file.h"

#include <string_view>

#include "common/cp932.h"
#include "common/file_write.h"
#include "common/text_lines.h"
#include "common/utf.h"

namespace mirune {

namespace {

// Encodes `text`, writing "?" for each character CP932 cannot hold (a
// surrogate pair counts as one character).
std::string EncodeOrQuestionMark(std::u16string_view text) {
  // Each pass encodes the whole remainder; on failure the prefix before bad_index is encoded, "?"
  // is appended, and the bad character (one or two UTF-16 units) is dropped. For example, "aXb"
  // with X unencodable gives "a?" and then "b", so the result is "a?b".
  std::string out;
  for (;;) {
    EncodeResult enc = EncodeCp932(text);
    if (enc.ok) return out + enc.bytes;
    const std::size_t bad = enc.bad_index;
    out += EncodeCp932(text.substr(0, bad)).bytes;
    out += '?';
    text.remove_prefix(bad + CharacterUnitsAt(text, bad));
  }
}

}  // namespace

// A missing file leaves file_found false and count 0. Lines after the first kSettingsLines are
// ignored, and raw keeps each line's bytes.
SettingsRead ReadSettingsFile(const std::string& path) {
  SettingsRead read;
  auto bytes = ReadFileBytes(path);
  if (!bytes) return read;
  read.file_found = true;
  for (std::string& line : SplitLineBytes(*bytes)) {
    if (read.count == kSettingsLines) break;
    read.lines[read.count] = DecodeCp932(line);
    read.raw[read.count] = std::move(line);
    ++read.count;
  }
  return read;
}

SettingsWrite WriteSettingsLines(const std::string& path,
                                 const std::array<std::u16string, kSettingsLines>& lines,
                                 const SettingsRead& as_read, UnencodableLine unencodable) {
  SettingsWrite result;
  std::string bytes;
  for (int i = 0; i < kSettingsLines; ++i) {
    // A line equal to what was read goes back as its original bytes, so a line that decoded
    // lossily is not rewritten with replacement characters.
    if (i < as_read.count && lines[i] == as_read.lines[i]) {
      bytes += as_read.raw[i];
    } else if (EncodeResult enc = EncodeCp932(lines[i]); enc.ok) {
      bytes += enc.bytes;
    } else if (unencodable == UnencodableLine::kAsQuestionMark) {
      bytes += EncodeOrQuestionMark(lines[i]);
    } else {
      // bad_line counts from 1, and nothing is written when a line cannot be encoded.
      result.status = SettingsWrite::Status::kUnencodable;
      result.bad_line = i + 1;
      return result;
    }
    bytes += "\r\n";
  }
  // The file is written only after every line has been encoded.
  result.status = WriteFileAtomic(path, bytes, FileMode::kOwnerOnly)
                      ? SettingsWrite::Status::kOk
                      : SettingsWrite::Status::kIoError;
  return result;
}

std::array<std::u16string, kSettingsLines> SettingsLinesOf(const PosterFields& f,
                                                           const LastAccess& last_access) {
  return {f.handle, f.pass, f.mail, f.homepage, last_access.ToText()};
}

SettingsWrite WritePosterLines(const std::string& path, const PosterFields& fields) {
  // The file is re-read at save time, so the fifth line is kept as it is on disk now.
  const SettingsRead now = ReadSettingsFile(path);
  return WriteSettingsLines(
      path, {fields.handle, fields.pass, fields.mail, fields.homepage, now.lines[4]}, now);
}

bool ApplySettingsRead(const SettingsRead& read, PosterFields& fields, LastAccess& last_access) {
  std::u16string* targets[] = {&fields.handle, &fields.pass, &fields.mail, &fields.homepage};
  // Fields beyond the lines read keep their values, and the last access changes only when all
  // lines were read.
  for (int i = 0; i < read.count && i < 4; ++i) *targets[i] = read.lines[i];
  if (read.count == kSettingsLines) last_access = LastAccess::FromText(read.lines[4]);
  return read.ok();
}

}  // namespace mirune
