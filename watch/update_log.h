// SPDX-License-Identifier: GPL-3.0-or-later
// The update log: the last seen fingerprint of every room, one line per room
// in room order, eight lines of CP932 text ended by CR LF, in
// log/update.log of the application directory.
//
// A fingerprint is cut from page text and may hold a line break or a
// character the code page cannot hold. Such a fingerprint is stored as an
// escaped line: the line starts with ESC (U+001B), and in the rest of it
// every CR, LF, ESC and every character that would not come back unchanged
// through CP932 is written as ESC followed by its UTF-16 code unit in four
// hex digits ("\x1B" "000D" for CR). Every other fingerprint is written
// verbatim, so a log written by an earlier version reads back as it was.
// The one text a plain line cannot stand for is one that starts with ESC:
// an old plain line starting with ESC is read as an escaped line (and at
// worst reports its room once as changed). A fingerprint never starts with
// ESC in practice: it starts at "●" or at the first character of an HTML
// page.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/app_files.h"  // UpdateLogPath

namespace mirune {

inline constexpr int kUpdateLogLines = 8;
using UpdateEntries = std::array<std::u16string, kUpdateLogLines>;

// The line that stores `entry`, and the entry a line stands for.
std::u16string EncodeLogLine(std::u16string_view entry);
std::u16string DecodeLogLine(std::u16string_view line);

// The entries from the log's lines (nullopt: no file). One buffer is read
// into, line after line: it starts as `path_text`, and a line that is not
// there leaves it as it was, so a missing line repeats the entry before it
// and entry 0 is `path_text` when the file is missing or empty. Lines after
// the eighth are ignored.
UpdateEntries EntriesFromLines(const std::optional<std::vector<std::u16string>>& lines,
                               const std::u16string& path_text);

// Reads the log at `path`; its full path text is the fallback.
UpdateEntries LoadUpdateLog(const std::string& path);

// Rewrites the log whole with the eight entries; false when it could not be
// written (for example when the folder is missing).
bool SaveUpdateLog(const std::string& path, const UpdateEntries& entries);

}  // namespace mirune
