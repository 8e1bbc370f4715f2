// SPDX-License-Identifier: GPL-3.0-or-later
// The state file: the main pane's zoom level read back, the rest of the
// file kept, a damaged file replaced.
#include "core/state_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace mirune {
namespace {

class StateFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("mirune_state_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string data_dir() const { return dir_.string() + "/"; }
  std::string path() const { return (dir_ / kStateFileName).string(); }
  void Write(const std::string& bytes) { std::ofstream(path(), std::ios::binary) << bytes; }
  std::string Read() const {
    std::ifstream f(path(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }

  std::filesystem::path dir_;
};

TEST_F(StateFileTest, ALevelWrittenIsReadBack) {
  EXPECT_EQ(ReadMainPaneZoom(data_dir()), std::nullopt);  // no file yet
  for (double level : {1.1, 1.33, 0.3, 3.0}) {
    ASSERT_TRUE(WriteMainPaneZoom(data_dir(), level));
    ASSERT_TRUE(ReadMainPaneZoom(data_dir()).has_value());
    EXPECT_DOUBLE_EQ(*ReadMainPaneZoom(data_dir()), level);
  }
  EXPECT_NE(Read().find("[main-pane]"), std::string::npos);
  // Written whole: no temporary file is left beside it.
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir_)) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

TEST_F(StateFileTest, WritingKeepsTheRestOfTheFile) {
  Write("# kept\n[other]\nname=値\n\n[main-pane]\nzoom=2\n");
  ASSERT_TRUE(WriteMainPaneZoom(data_dir(), 0.8));
  const std::string text = Read();
  EXPECT_NE(text.find("# kept"), std::string::npos);
  EXPECT_NE(text.find("name=値"), std::string::npos);
  EXPECT_DOUBLE_EQ(ReadMainPaneZoom(data_dir()).value_or(0), 0.8);
}

TEST_F(StateFileTest, AMissingKeyOrDamagedFileGivesNothingAndIsReplaced) {
  const char* files[] = {"[other]\nx=1\n", "[main-pane]\nzoom=big\n", "not a key file\n\xff\xfe"};
  for (const char* bytes : files) {
    SCOPED_TRACE(bytes);
    Write(bytes);
    EXPECT_EQ(ReadMainPaneZoom(data_dir()), std::nullopt);
    ASSERT_TRUE(WriteMainPaneZoom(data_dir(), 1.2));
    EXPECT_DOUBLE_EQ(ReadMainPaneZoom(data_dir()).value_or(0), 1.2);
  }
}

TEST_F(StateFileTest, AFolderThatCannotBeWrittenFails) {
  EXPECT_FALSE(WriteMainPaneZoom(data_dir() + "missing/", 1.1));
}

}  // namespace
}  // namespace mirune
