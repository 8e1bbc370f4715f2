// SPDX-License-Identifier: GPL-3.0-or-later
// The reader's own local pages: the help pages' folder, the list page and
// the reply form. A page may send a pane to a "file:" address only when it
// names one of these, and the reader's own fetch reads no other local file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mirune {

struct LocalPages {
  std::vector<std::string> files;    // absolute paths
  std::vector<std::string> folders;  // absolute paths; everything below counts

  // True when `path` (after resolving "." and "..", and any links that
  // exist) is one of the files or lies below one of the folders.
  bool HoldsPath(const std::string& path) const;
  // True for a "file:" address (of this machine) whose path HoldsPath; a
  // query or fragment does not count. False for every other address.
  bool HoldsUri(std::string_view uri) const;
};

// True when the address's scheme is "file" (in any case).
bool IsFileUri(std::string_view uri);

}  // namespace mirune
