// SPDX-License-Identifier: GPL-3.0-or-later
// Where a copy of the reader keeps the user's files and finds its help
// pages and its port helper. An installed copy (its help pages under
// <exe dir>/../share/mirune/help) keeps the user's files in the user's data
// folder; a portable copy (the build tree, an unpacked folder) keeps
// everything next to its executable.
#pragma once

#include <string>

namespace mirune {

struct AppFolders {
  bool installed = false;
  std::string data_dir;     // mirune.ini, log/, wb1.htm, comment.htm; ends in "/"
  std::string help_dir;     // the help pages; ends in "/"
  std::string helper_path;  // the port helper executable
  // The web engine's own data and cache (its network session); end in "/".
  std::string engine_data_dir;
  std::string engine_cache_dir;
};

// The folders of the copy whose executable lies in `exe_dir`, decided by
// what that copy finds beside itself. `user_data_home` is the user's data
// folder ($XDG_DATA_HOME, by default ~/.local/share); an installed copy keeps
// the user's files in its subfolder "mirune". The web engine keeps its data
// there too and its cache in the subfolder "mirune" of `user_cache_home`
// ($XDG_CACHE_HOME, by default ~/.cache); a portable copy keeps both beside
// its executable.
AppFolders LocateAppFolders(const std::string& exe_dir, const std::string& user_data_home,
                            const std::string& user_cache_home = {});

// The web engine's folders of a copy that keeps its files in `data_dir`
// (a portable copy, or a test's folder).
void PlaceEngineBeside(AppFolders& folders);

}  // namespace mirune
