// SPDX-License-Identifier: GPL-3.0-or-later
// Installed or portable: where a copy keeps the user's files and finds its
// help pages and its port helper.
#include "core/app_folders.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/install_layout.h"

namespace mirune {
namespace {

namespace fs = std::filesystem;

// Each test lays out a fake prefix with a bin folder under the temp directory; what exists
// relative to that bin folder decides whether the copy counts as installed.
class AppFoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only the pid separates runs, so all tests of this fixture in one process share the root; the
    // remove_all here starts each one empty.
    root_ = fs::temp_directory_path() / ("mirune_folders_" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(bin());
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path bin() const { return root_ / "prefix" / "bin"; }
  // The help folder is found from bin by a relative path; lexically_normal folds any "." or ".."
  // steps textually, so the expected string holds no such steps.
  fs::path installed_help() const { return (bin() / MIRUNE_HELP_FROM_BIN).lexically_normal(); }
  static void Touch(const fs::path& p) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "<html></html>";
  }
  fs::path root_;
};

TEST_F(AppFoldersTest, InstalledCopyUsesTheUsersDataFolderAndTheSharedHelp) {
  // Help pages where an installed copy keeps them are what make this copy count as installed.
  Touch(installed_help() / "index.htm");
  const AppFolders f =
      LocateAppFolders(bin().string() + "/", "/home/hanako/.local/share", "/home/hanako/.cache");
  EXPECT_TRUE(f.installed);
  EXPECT_EQ(f.data_dir, "/home/hanako/.local/share/mirune/");
  // The web engine's data beside the user's files, its cache in the cache
  // folder.
  EXPECT_EQ(f.engine_data_dir, "/home/hanako/.local/share/mirune/");
  EXPECT_EQ(f.engine_cache_dir, "/home/hanako/.cache/mirune/");
  EXPECT_EQ(f.help_dir, installed_help().string() + "/");
  EXPECT_EQ(f.helper_path,
            (bin() / MIRUNE_HELPER_FROM_BIN / MIRUNE_BIND_HELPER_NAME).lexically_normal().string());
  // help_dir ends in a slash, so the first parent_path only drops that slash and the second
  // reaches the folder above help, which must be named mirune.
  EXPECT_EQ(fs::path(f.help_dir).parent_path().parent_path().filename(), "mirune");
}

TEST_F(AppFoldersTest, PortableCopiesKeepEverythingBesideTheExecutable) {
  const struct {
    const char* name;
    bool help_beside;       // help/index.htm next to the executable
    bool empty_share_help;  // share/mirune/help exists without index.htm
    // Appended to bin's path; the empty suffix checks that a folder given without a trailing slash
    // still yields results ending in one.
    std::string exe_dir_suffix;
  } cases[] = {
      {"build tree", true, false, "/"},
      {"no trailing slash", true, false, ""},
      {"installed help folder without pages", false, true, "/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The loop reuses one root, so each case first removes both help folders.
    fs::remove_all(root_ / "prefix" / "share");
    fs::remove_all(bin() / "help");
    if (c.help_beside) Touch(bin() / "help" / "index.htm");
    // A help folder at the installed place without index.htm does not make the copy installed: the
    // page itself decides.
    if (c.empty_share_help) fs::create_directories(installed_help());
    const AppFolders f = LocateAppFolders(bin().string() + c.exe_dir_suffix, "/home/hanako/.data",
                                          "/home/hanako/.cache");
    EXPECT_FALSE(f.installed);
    EXPECT_EQ(f.data_dir, bin().string() + "/");
    EXPECT_EQ(f.help_dir, bin().string() + "/help/");
    // String literal concatenation: "/" and the helper's name are joined at compile time.
    EXPECT_EQ(f.helper_path, bin().string() + "/" MIRUNE_BIND_HELPER_NAME);
    EXPECT_EQ(f.engine_data_dir, bin().string() + "/engine/");
    EXPECT_EQ(f.engine_cache_dir, bin().string() + "/engine-cache/");
  }
}

}  // namespace
}  // namespace mirune
