#include "common/app_dir.h"

#include <unistd.h>

#include <vector>

namespace mirune {

std::string WithTrailingSlash(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir.push_back('/');
  return dir;
}

std::string ExecutableDir() {
  std::vector<char> buf(4096);
  ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return "./";
  std::string path(buf.data(), static_cast<std::size_t>(n));
  auto slash = path.rfind('/');
  return WithTrailingSlash(slash == std::string::npos ? "." : path.substr(0, slash));
}

}  // namespace mirune
