// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/app_folders.h"

#include <filesystem>
#include <system_error>

#include "common/app_dir.h"
#include "common/utf.h"
#include "core/app_files.h"
#include "core/install_layout.h"

namespace mirune {

namespace {

// lexically_normal folds a path such as "bin/../share" into "share" without touching the disk; the
// trailing "/" lets callers append file names.
std::string Normal(const std::filesystem::path& p) {
  return WithTrailingSlash(p.lexically_normal().string());
}

}  // namespace

void PlaceEngineBeside(AppFolders& folders) {
  // data_dir already ends in "/", so the names are appended directly.
  folders.engine_data_dir = folders.data_dir + "engine/";
  folders.engine_cache_dir = folders.data_dir + "engine-cache/";
}

AppFolders LocateAppFolders(const std::string& exe_dir, const std::string& user_data_home,
                            const std::string& user_cache_home) {
  namespace fs = std::filesystem;
  const fs::path bin(exe_dir);
  const fs::path installed_help = bin / MIRUNE_HELP_FROM_BIN;
  std::error_code ec;
  AppFolders f;
  // The copy counts as installed only when the help index is a regular file at the path set at
  // build time relative to the executable; a filesystem error goes to ec and leaves it false, so a
  // portable copy is chosen.
  f.installed = fs::is_regular_file(installed_help / ToUtf8(kHelpIndexPage), ec);
  if (f.installed) {
    f.data_dir = Normal(fs::path(user_data_home) / "mirune");
    f.help_dir = Normal(installed_help);
    f.helper_path = (bin / MIRUNE_HELPER_FROM_BIN / MIRUNE_BIND_HELPER_NAME).lexically_normal();
    // An installed copy keeps the engine's data with the user's files but its cache under the
    // cache home.
    f.engine_data_dir = f.data_dir;
    f.engine_cache_dir = Normal(fs::path(user_cache_home) / "mirune");
  } else {
    // A portable copy hangs every path off the executable's own folder.
    f.data_dir = WithTrailingSlash(exe_dir);
    f.help_dir = f.data_dir + kHelpFolderName;
    f.helper_path = f.data_dir + MIRUNE_BIND_HELPER_NAME;
    PlaceEngineBeside(f);
  }
  return f;
}

}  // namespace mirune
