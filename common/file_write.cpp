#include "common/file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "common/cp932.h"

namespace mirune {

bool WriteFileAtomic(const std::string& path, std::string_view bytes, FileMode mode) {
  std::vector<char> tmpl(path.begin(), path.end());
  const std::string suffix = ".tmpXXXXXX";
  tmpl.insert(tmpl.end(), suffix.begin(), suffix.end());
  tmpl.push_back('\0');
  int fd = mkstemp(tmpl.data());
  if (fd < 0) return false;
  const std::string tmp_path(tmpl.data());
  // mkstemp creates 0600; an ordinary file gets the usual mode.
  if (mode == FileMode::kNormal) {
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
  }
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  bool ok = true;
  while (left > 0) {
    ssize_t n = write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  if (ok && fsync(fd) != 0) ok = false;
  if (close(fd) != 0) ok = false;
  if (ok && rename(tmp_path.c_str(), path.c_str()) != 0) ok = false;
  if (!ok) unlink(tmp_path.c_str());
  return ok;
}

TextWriteResult WriteTextCp932(const std::string& path, std::u16string_view text, FileMode mode) {
  EncodeResult enc = EncodeCp932(text);
  if (!enc.ok) return TextWriteResult::kUnencodable;
  return WriteFileAtomic(path, enc.bytes, mode) ? TextWriteResult::kOk : TextWriteResult::kIoError;
}

bool EnsureDirectory(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  return std::filesystem::is_directory(path, ec);
}

}  // namespace mirune
