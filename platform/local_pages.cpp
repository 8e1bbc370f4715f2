// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/local_pages.h"

#include <glib.h>

#include <filesystem>
#include <memory>

#include "platform/pane_uri.h"

namespace mirune {

namespace {

namespace fs = std::filesystem;

// Resolves links that exist through weakly_canonical. If that reports an error (for example, a
// folder that cannot be read), only "." and ".." are cleaned up lexically, so both sides of a
// comparison are still in normal form.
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

// Only absolute paths count: "" or "a/b" is false without touching the disk. Every stored entry is
// resolved again on each call.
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
    // Example: with folder /h, the path /h/x/y gives "x/y" and is held. The path /h itself gives
    // ".", and /etc gives "../etc"; both are refused. An empty result means the two paths could
    // not be related.
    if (!rel.empty() && *rel.begin() != ".." && rel != ".") return true;
  }
  return false;
}

bool LocalPages::HoldsUri(std::string_view uri) const {
  if (!IsFileUri(uri)) return false;
  std::string host;
  const std::string path = LocalPathOfUri(uri, &host);
  const bool this_machine = host.empty() || g_ascii_strcasecmp(host.c_str(), "localhost") == 0;
  return !path.empty() && this_machine && HoldsPath(path);
}

}  // namespace mirune
