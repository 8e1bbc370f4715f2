#include "common/file_write.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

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
