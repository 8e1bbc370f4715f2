// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/app_dir.h"

#include <filesystem>

namespace mirune {

std::string WithTrailingSlash(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir.push_back('/');
  return dir;
}

std::string ExecutableDir() {
  std::error_code ec;
  // /proc/self/exe is a symlink to the running executable, read without following it further.
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // An unreadable link or a path with no parent falls back to the current directory "./".
  if (ec || !exe.has_parent_path()) return "./";
  return WithTrailingSlash(exe.parent_path().string());
}

}  // namespace mirune
