// SPDX-License-Identifier: GPL-3.0-or-later
#include "watch/update_log.h"

#include <glib.h>

#include <filesystem>

#include "common/cp932.h"
#include "common/file_write.h"
#include "common/text_lines.h"
#include "common/utf.h"

namespace mirune {
namespace {

constexpr char16_t kEsc = u'\x1B';
// Written straight into the UTF-16 line (GLib's hex helpers work on char).
constexpr char16_t kHex[] = u"0123456789ABCDEF";

// True when the text comes back unchanged through CP932.
bool SurvivesCp932(std::u16string_view text) {
  EncodeResult enc = EncodeCp932(text);
  return enc.ok && DecodeCp932(enc.bytes) == text;
}

bool NeedsEscape(char16_t c) {
  // Each code unit is tested on its own, so the two halves of a surrogate pair are judged, and
  // escaped, separately.
  return c == u'\r' || c == u'\n' || c == kEsc || !SurvivesCp932(std::u16string_view(&c, 1));
}

// Units from 0x80 up are refused before the narrowing cast, which could otherwise turn one of them
// into a hex digit; lower-case and upper-case digits both count.
int HexValue(char16_t c) { return c < 0x80 ? g_ascii_xdigit_value(static_cast<gchar>(c)) : -1; }

// The code unit of "ESC hhhh" at `pos`, or -1 when no such escape is there.
long EscapeAt(std::u16string_view line, std::size_t pos) {
  // Four units must follow the ESC; for ESC 000D this yields 13.
  if (line[pos] != kEsc || pos + 4 >= line.size()) return -1;
  long unit = 0;
  for (std::size_t i = pos + 1; i <= pos + 4; ++i) {
    int v = HexValue(line[i]);
    if (v < 0) return -1;
    unit = unit * 16 + v;
  }
  return unit;
}

}  // namespace

std::u16string EncodeLogLine(std::u16string_view entry) {
  // An entry is written verbatim only when reading it back cannot mistake it for an escaped line
  // or split it over lines, and when CP932 keeps it intact.
  const bool plain = (entry.empty() || entry.front() != kEsc) &&
                     entry.find_first_of(u"\r\n") == std::u16string_view::npos &&
                     SurvivesCp932(entry);
  if (plain) return std::u16string(entry);
  std::u16string line(1, kEsc);
  for (char16_t c : entry) {
    if (!NeedsEscape(c)) {
      line.push_back(c);
      continue;
    }
    line.push_back(kEsc);
    // Shifts of 12, 8, 4 and 0 give four digits, most significant first, so LF (0x0A) becomes ESC
    // 000A.
    for (int shift = 12; shift >= 0; shift -= 4) line.push_back(kHex[(c >> shift) & 0xF]);
  }
  return line;
}

std::u16string DecodeLogLine(std::u16string_view line) {
  if (line.empty() || line.front() != kEsc) return std::u16string(line);
  std::u16string entry;
  // Starts after the leading marker, which stands for nothing itself, so a line holding ESC alone
  // decodes to an empty entry.
  for (std::size_t i = 1; i < line.size(); ++i) {
    long unit = EscapeAt(line, i);
    if (unit < 0) {
      entry.push_back(line[i]);  // not an escape: kept as it stands
      continue;
    }
    entry.push_back(static_cast<char16_t>(unit));
    // Together with the loop's own step, this skips the ESC and its four digits.
    i += 4;
  }
  return entry;
}

UpdateEntries EntriesFromLines(const std::optional<std::vector<std::u16string>>& lines,
                               const std::u16string& path_text) {
  UpdateEntries entries;
  std::u16string buffer = path_text;
  // For example, with a three-line file, entries 3 to 7 all repeat the decoded third line.
  for (int i = 0; i < kUpdateLogLines; ++i) {
    if (lines && static_cast<std::size_t>(i) < lines->size()) {
      buffer = DecodeLogLine((*lines)[i]);
    }
    entries[i] = buffer;
  }
  return entries;
}

UpdateEntries LoadUpdateLog(const std::string& path) {
  return EntriesFromLines(ReadLinesCp932(path), FromUtf8(path));
}

bool SaveUpdateLog(const std::string& path, const UpdateEntries& entries) {
  std::vector<std::u16string> lines;
  lines.reserve(entries.size());
  for (const auto& entry : entries) lines.push_back(EncodeLogLine(entry));
  // Lines are joined by JoinLinesCrLf, and any write result other than kOk counts as a failure.
  return WriteTextCp932(path, JoinLinesCrLf(lines)) == TextWriteResult::kOk;
}

}  // namespace mirune
