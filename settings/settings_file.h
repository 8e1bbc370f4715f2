// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file mirune.ini: five lines in CP932, each ended by CR LF:
// poster name, deletion password, mail address, home-page address, last
// access. Only the first five lines are read. The file holds the deletion
// password, so it is always written owner-only (0600).
#pragma once

#include <array>
#include <optional>
#include <string>

#include "common/last_access.h"
#include "core/app_files.h"  // kSettingsFileName
#include "core/poster_details.h"

namespace mirune {

inline constexpr int kSettingsLines = 5;

struct SettingsRead {
  bool file_found = false;
  int count = 0;  // lines read, at most five
  std::array<std::u16string, kSettingsLines> lines;
  // Each line's bytes as read, without its line end: a line saved back
  // unchanged is written as these bytes, so a byte CP932 cannot decode (and
  // shows as U+FFFD in `lines`) survives the save.
  std::array<std::string, kSettingsLines> raw;
  // The read succeeds only with all five lines.
  bool ok() const { return count == kSettingsLines; }
};

// Reads up to the first five lines of the file.
SettingsRead ReadSettingsFile(const std::string& path);

struct SettingsWrite {
  enum class Status { kOk, kUnencodable, kIoError } status = Status::kIoError;
  int bad_line = 0;  // 1-5: the first line holding a character CP932 cannot hold
};

// What a save does with a changed line holding a character CP932 cannot
// hold: refuse the whole save (the settings dialog, which names the field),
// or write "?" in its place (the main window's close, which must always
// save the last access).
enum class UnencodableLine { kRefuse, kAsQuestionMark };

// Writes exactly five lines, each ended by CR LF, replacing the file whole.
// A line equal to the text `as_read` holds for it is written back as the
// bytes read; any other line is encoded. With kRefuse nothing is written
// when a changed line holds a character CP932 cannot hold.
SettingsWrite WriteSettingsLines(const std::string& path,
                                 const std::array<std::u16string, kSettingsLines>& lines,
                                 const SettingsRead& as_read = {},
                                 UnencodableLine unencodable = UnencodableLine::kRefuse);

// The main window's fields as they are saved: the last access as its text.
std::array<std::u16string, kSettingsLines> SettingsLinesOf(const PosterFields& f,
                                                           const LastAccess& last_access);

// Fills the fields from a read, in file order, as far as the read got (a
// short file fills the earlier fields and leaves the rest). The last access
// becomes a text. Returns read.ok().
bool ApplySettingsRead(const SettingsRead& read, PosterFields& fields, LastAccess& last_access);

// The settings dialog's save: the four poster lines, and line 5 as the file
// holds it at this moment (another window may have stored a newer closing
// time since the dialog opened); a file without a fifth line gets an empty
// one. The file is read and rewritten in this one call, whole, through a
// temporary file. A line that equals what the file holds is written back
// as its bytes. Nothing is written when a field holds a character CP932
// cannot hold.
SettingsWrite WritePosterLines(const std::string& path, const PosterFields& fields);

}  // namespace mirune
