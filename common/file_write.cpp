// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/file_write.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "common/cp932.h"

namespace mirune {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTmpInfix = ".tmp";
constexpr int kTmpRandomChars = 6;
constexpr std::string_view kTmpAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// Creates the temporary file beside `path` with its final mode (the umask
// applies to it): GLib's g_mkstemp_full puts kTmpRandomChars letters and
// digits in place of the X's and tries fresh names while one is taken.
int CreateTemporary(const std::string& path, mode_t mode, std::string& tmp_path) {
  // For "a.txt" the template is "a.txt.tmpXXXXXX", and g_mkstemp_full writes the six random
  // characters into tmp_path in place.
  tmp_path = path + std::string(kTmpInfix) + std::string(kTmpRandomChars, 'X');
  return g_mkstemp_full(tmp_path.data(), O_WRONLY | O_CLOEXEC, static_cast<int>(mode));
}

bool WriteAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = write(fd, p, left);
    if (n < 0) {
      // A write interrupted by a signal is retried, and a short write advances p and loops for the
      // rest.
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// Flushes the folder holding `path`, so the rename survives a power cut.
bool SyncFolderOf(const std::string& path) {
  std::string dir = fs::path(path).parent_path().string();
  // A bare file name has an empty parent, which means the current folder.
  if (dir.empty()) dir = ".";
  int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = fsync(fd) == 0;
  close(fd);
  return ok;
}

}  // namespace

bool WriteFileAtomic(const std::string& path, std::string_view bytes, FileMode mode) {
  std::string tmp_path;
  // Owner-only files get 0600 and others 0666, both narrowed by the umask.
  const mode_t perms = mode == FileMode::kOwnerOnly ? 0600 : 0666;
  int fd = CreateTemporary(path, perms, tmp_path);
  if (fd < 0) {
    g_warning("cannot create a temporary file for %s: %s", path.c_str(), std::strerror(errno));
    return false;
  }
  // fsync comes before rename, so the new name never points at data not yet on disk.
  bool ok = WriteAll(fd, bytes) && fsync(fd) == 0;
  // close can report a deferred write error, so its failure also fails the write.
  if (close(fd) != 0) ok = false;
  // rename replaces path in one step: readers see either the old file or the whole new one.
  if (ok && rename(tmp_path.c_str(), path.c_str()) != 0) ok = false;
  if (!ok) {
    g_warning("cannot write %s: %s", path.c_str(), std::strerror(errno));
    // On any failure the temporary file is removed and the target keeps its old content.
    unlink(tmp_path.c_str());
    return false;
  }
  // A failed folder flush only warns, because the file is already in place under its name.
  if (!SyncFolderOf(path)) g_warning("cannot flush the folder of %s", path.c_str());
  return true;
}

TextWriteResult WriteTextCp932(const std::string& path, std::u16string_view text, FileMode mode) {
  EncodeResult enc = EncodeCp932(text);
  // Nothing is written when any character lacks a CP932 form, so the old file survives.
  if (!enc.ok) return TextWriteResult::kUnencodable;
  return WriteFileAtomic(path, enc.bytes, mode) ? TextWriteResult::kOk : TextWriteResult::kIoError;
}

const char* WriteFailureText(TextWriteResult result) {
  switch (result) {
    case TextWriteResult::kOk:
      return "";
    case TextWriteResult::kUnencodable:
      return "a character has no CP932 form";
    case TextWriteResult::kIoError:
      break;
  }
  return "the file cannot be written";
}

bool EnsureDirectory(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  // The result comes from is_directory, so a folder that already existed counts as success and a
  // file in its place as failure.
  return std::filesystem::is_directory(path, ec);
}

bool IsWriteLeftoverName(std::string_view name, std::string_view target) {
  const std::size_t head = target.size() + kTmpInfix.size();
  // Only exact names match: the target, ".tmp", then six characters from the alphabet, for example
  // "a.txt.tmpAb3xZ9" for "a.txt".
  if (name.size() != head + kTmpRandomChars) return false;
  if (name.substr(0, target.size()) != target) return false;
  if (name.substr(target.size(), kTmpInfix.size()) != kTmpInfix) return false;
  for (char c : name.substr(head)) {
    if (kTmpAlphabet.find(c) == std::string_view::npos) return false;
  }
  return true;
}

int RemoveWriteLeftovers(const std::vector<std::string>& paths) {
  int removed = 0;
  for (const std::string& path : paths) {
    const fs::path target(path);
    // The search covers the target's own folder, where CreateTemporary puts its files.
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string name = target.filename().string();
    std::error_code ec;
    // An unreadable folder or a failed step ends this path's scan quietly and moves on to the next
    // path.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      if (!IsWriteLeftoverName(it->path().filename().string(), name)) continue;
      std::error_code rm;
      // Only regular files are removed; a matching folder is left alone, and a failed removal is
      // only logged.
      if (it->is_regular_file(rm) && fs::remove(it->path(), rm)) {
        ++removed;
        g_debug("removed the leftover %s", it->path().c_str());
      } else if (rm) {
        g_warning("cannot remove the leftover %s: %s", it->path().c_str(), rm.message().c_str());
      }
    }
  }
  return removed;
}

}  // namespace mirune
