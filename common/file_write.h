// SPDX-License-Identifier: GPL-3.0-or-later
// Every file the reader writes goes through here: the bytes go to a
// temporary file in the same folder (named <file>.tmp and six letters or
// digits), which is flushed and then renamed over the target, and the
// folder is flushed after the rename, so an interrupted write never leaves
// half a file and a power cut keeps the new name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mirune {

enum class FileMode { kNormal, kOwnerOnly /* 0600: files holding the deletion password */ };

// True when the target now holds exactly `bytes`. A normal file gets mode
// 0666 less the process umask; an owner-only file 0600. The process umask
// is never changed.
bool WriteFileAtomic(const std::string& path, std::string_view bytes,
                     FileMode mode = FileMode::kNormal);

enum class TextWriteResult { kOk, kUnencodable, kIoError };

// Encodes `text` as CP932 and writes it whole. Nothing is written when a
// character cannot be encoded.
TextWriteResult WriteTextCp932(const std::string& path, std::u16string_view text,
                               FileMode mode = FileMode::kNormal);

// Why a write did not happen, for the log ("a character has no CP932 form",
// "the file cannot be written"); empty for kOk.
const char* WriteFailureText(TextWriteResult result);

// Creates a folder (and its parents) if missing; true when it exists after.
bool EnsureDirectory(const std::string& path);

// True when `name` is a temporary name WriteFileAtomic makes for the file
// named `target`: target + ".tmp" + exactly six letters or digits.
bool IsWriteLeftoverName(std::string_view name, std::string_view target);

// Removes the temporary files an interrupted WriteFileAtomic left beside
// each of `paths`, and nothing else. Returns how many were removed.
int RemoveWriteLeftovers(const std::vector<std::string>& paths);

}  // namespace mirune
