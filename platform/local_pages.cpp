#include "platform/local_pages.h"

#include <glib.h>

#include <filesystem>
#include <memory>

namespace mirune {

namespace {

namespace fs = std::filesystem;

fs::path Resolved(const std::string& path) {
  std::error_code ec;
  fs::path p = fs::weakly_canonical(fs::path(path), ec);
  return ec ? fs::path(path).lexically_normal() : p;
}

}  // namespace

bool IsFileUri(std::string_view uri) {
  const std::string text(uri);
  std::unique_ptr<char, decltype(&g_free)> scheme(g_uri_parse_scheme(text.c_str()), g_free);
  return scheme && g_ascii_strcasecmp(scheme.get(), "file") == 0;
}

bool LocalPages::HoldsPath(const std::string& path) const {
  if (path.empty() || path[0] != '/') return false;
  const fs::path p = Resolved(path);
  for (const std::string& f : files) {
    if (p == Resolved(f)) return true;
  }
  for (const std::string& d : folders) {
    const fs::path dir = Resolved(d);
    // Below the folder: the relative path does not climb out of it.
    const fs::path rel = p.lexically_relative(dir);
    if (!rel.empty() && *rel.begin() != ".." && rel != ".") return true;
  }
  return false;
}

bool LocalPages::HoldsUri(std::string_view uri) const {
  if (!IsFileUri(uri)) return false;
  const std::string bare(uri.substr(0, uri.find_first_of("?#")));
  char* host = nullptr;
  std::unique_ptr<char, decltype(&g_free)> path(g_filename_from_uri(bare.c_str(), &host, nullptr),
                                                g_free);
  const bool this_machine = !host || g_ascii_strcasecmp(host, "localhost") == 0;
  g_free(host);
  return path && this_machine && HoldsPath(path.get());
}

}  // namespace mirune
