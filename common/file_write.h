// Every file the reader writes goes through here: the bytes go to a
// temporary file in the same folder, which is flushed and then renamed over
// the target, so an interrupted write never leaves half a file.
#pragma once

#include <string>
#include <string_view>

namespace mirune {

enum class FileMode { kNormal, kOwnerOnly /* 0600: files holding the deletion password */ };

// True when the target now holds exactly `bytes`.
bool WriteFileAtomic(const std::string& path, std::string_view bytes,
                     FileMode mode = FileMode::kNormal);

enum class TextWriteResult { kOk, kUnencodable, kIoError };

// Encodes `text` as CP932 and writes it whole. Nothing is written when a
// character cannot be encoded.
TextWriteResult WriteTextCp932(const std::string& path, std::u16string_view text,
                               FileMode mode = FileMode::kNormal);

// Creates a folder (and its parents) if missing; true when it exists after.
bool EnsureDirectory(const std::string& path);

}  // namespace mirune
