// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/file_write.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/text_lines.h"

namespace mirune {
namespace {

namespace fs = std::filesystem;

class FileWriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("mirune_fw_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) { return (dir_ / name).string(); }
  fs::path dir_;
};

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st.st_mode & 0777;
}

TEST_F(FileWriteTest, ReplacesWholeFileAndLeavesNoTemporary) {
  ASSERT_TRUE(WriteFileAtomic(Path("a.txt"), "a much longer first content"));
  ASSERT_TRUE(WriteFileAtomic(Path("a.txt"), "short"));
  EXPECT_EQ(*ReadFileBytes(Path("a.txt")), "short");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(FileWriteTest, OwnerOnlyModeIs0600AndNormalFollowsUmask) {
  ASSERT_TRUE(WriteFileAtomic(Path("secret"), "x", FileMode::kOwnerOnly));
  EXPECT_EQ(ModeOf(Path("secret")), 0600u);
  mode_t old = umask(022);
  ASSERT_TRUE(WriteFileAtomic(Path("plain"), "x"));
  umask(old);
  EXPECT_EQ(ModeOf(Path("plain")), 0644u);
}

TEST_F(FileWriteTest, WritingLeavesTheProcessUmaskAlone) {
  const mode_t old = umask(027);
  ASSERT_TRUE(WriteFileAtomic(Path("plain"), "x"));
  ASSERT_TRUE(WriteFileAtomic(Path("secret"), "x", FileMode::kOwnerOnly));
  EXPECT_EQ(umask(old), 027u);
  EXPECT_EQ(ModeOf(Path("plain")), 0640u);
  EXPECT_EQ(ModeOf(Path("secret")), 0600u);
}

TEST_F(FileWriteTest, LeftoverNamesAreTheTemporaryPatternOnly) {
  const struct {
    const char* name;
    bool leftover;
  } cases[] = {
      {"wb1.htm.tmpAb3xZ9", true},  {"wb1.htm.tmp000000", true},   {"wb1.htm.tmp", false},
      {"wb1.htm.tmpAb3xZ", false},  {"wb1.htm.tmpAb3xZ9q", false}, {"wb1.htm.tmpAb-xZ9", false},
      {"wb2.htm.tmpAb3xZ9", false}, {"xwb1.htm.tmpAb3xZ9", false}, {"wb1.htm", false},
      {"wb1.htm.tmp.Ab3xZ", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsWriteLeftoverName(c.name, "wb1.htm"), c.leftover) << c.name;
}

TEST_F(FileWriteTest, RemovesTheLeftoversOfTheNamedFilesAndNothingElse) {
  const std::vector<std::string> leftovers = {"wb1.htm.tmpAb3xZ9", "wb1.htm.tmpQQQQQQ",
                                              "mirune.ini.tmp9zZ9zZ"};
  const std::vector<std::string> kept = {"wb1.htm",          "wb1.htm.tmp",
                                         "wb1.htm.tmpAb3xZ", "other.htm.tmpAb3xZ9",
                                         "notes.tmp",        "mirune.ini"};
  for (const auto& n : leftovers) ASSERT_TRUE(WriteFileAtomic(Path(n), "half"));
  for (const auto& n : kept) ASSERT_TRUE(WriteFileAtomic(Path(n), "mine"));
  EXPECT_EQ(RemoveWriteLeftovers({Path("wb1.htm"), Path("mirune.ini"), Path("gone/x.log")}), 3);
  for (const auto& n : leftovers) EXPECT_FALSE(fs::exists(Path(n))) << n;
  for (const auto& n : kept) EXPECT_EQ(*ReadFileBytes(Path(n)), "mine") << n;
}

TEST_F(FileWriteTest, FailedRenameLeavesNoTemporary) {
  fs::create_directories(Path("taken/inside"));
  EXPECT_FALSE(WriteFileAtomic(Path("taken"), "x"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(FileWriteTest, MissingFolderFailsAndLeavesNothing) {
  EXPECT_FALSE(WriteFileAtomic(Path("nofolder/x.txt"), "x"));
  EXPECT_FALSE(fs::exists(Path("nofolder")));
}

TEST_F(FileWriteTest, TextIsWrittenAsCp932OrNotAtAll) {
  ASSERT_EQ(WriteTextCp932(Path("t.txt"), u"あ\r\n"), TextWriteResult::kOk);
  EXPECT_EQ(*ReadFileBytes(Path("t.txt")), "\x82\xA0\r\n");
  EXPECT_EQ(WriteTextCp932(Path("t.txt"), u"é"), TextWriteResult::kUnencodable);
  EXPECT_EQ(*ReadFileBytes(Path("t.txt")), "\x82\xA0\r\n");
}

TEST_F(FileWriteTest, EnsureDirectoryCreatesParents) {
  EXPECT_TRUE(EnsureDirectory(Path("x/y/log")));
  EXPECT_TRUE(fs::is_directory(Path("x/y/log")));
  EXPECT_TRUE(EnsureDirectory(Path("x/y/log")));
}

}  // namespace
}  // namespace mirune
