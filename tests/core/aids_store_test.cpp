// SPDX-License-Identifier: GPL-3.0-or-later
// The reading aids' stores: the mute list and the drafts, as files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/draft_store.h"
#include "core/mute_list.h"

namespace mirune {
namespace {

namespace fs = std::filesystem;

class AidsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("mirune_aids_store_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Text(const std::string& name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir_;
};

TEST_F(AidsStoreTest, MuteListAddsRemovesAndReadsBack) {
  const std::string path = (dir_ / kMuteListFileName).string();
  int changes = 0;
  {
    MuteList list(path);
    EXPECT_TRUE(list.entries().empty());
    list.OnChange([&] { ++changes; });
    const struct {
      std::string entry;
      bool added;
    } adds[] = {
        {"荒らし", true},  {"  名無し ", true}, {"荒らし", false},
        {"", false},       {"  ", false},       {"a;b,c", true},
        {"名無し", false}, {"行1\n行2", true},  {"\xff\xfe", false},  // not UTF-8
    };
    for (const auto& a : adds) EXPECT_EQ(list.Add(a.entry), a.added) << a.entry;
    EXPECT_EQ(changes, 4);
    EXPECT_TRUE(list.Remove("a;b,c"));
    EXPECT_FALSE(list.Remove("ない"));
    EXPECT_EQ(changes, 5);
  }
  MuteList again(path);
  EXPECT_EQ(again.entries(), (std::vector<std::string>{"荒らし", "名無し", "行1\n行2"}));
  EXPECT_NE(Text(kMuteListFileName).find("荒らし"), std::string::npos);  // UTF-8 as is
}

TEST_F(AidsStoreTest, DraftsPerThreadOwnerOnlyAndOldOnesDropped) {
  const std::string path = (dir_ / kDraftsFileName).string();
  const std::int64_t day = 24 * 60 * 60;
  const std::int64_t now = 1'800'000'000;
  {
    DraftStore drafts(path, now);
    drafts.Put("hikoshima", "200001", "一行目\n二行目 [群] = ;#", now - 31 * day);
    drafts.Put("hikoshima", "200002", "別のスレッド", now - 29 * day);
    drafts.Put("ube", "200001", "別の部屋", now);
    drafts.Put("ube", "200003", "", now);  // an empty text keeps nothing
    EXPECT_EQ(drafts.Get("hikoshima", "200001"), "一行目\n二行目 [群] = ;#");
    EXPECT_EQ(drafts.Get("ube", "200003"), "");
  }
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // The next start, thirty days on: the draft saved 31 days before is gone
  // (and gone from the file), the others stay.
  {
    DraftStore drafts(path, now);
    EXPECT_EQ(drafts.Get("hikoshima", "200001"), "");
    EXPECT_EQ(drafts.Get("hikoshima", "200002"), "別のスレッド");
    EXPECT_EQ(drafts.Get("ube", "200001"), "別の部屋");
    EXPECT_EQ(Text(kDraftsFileName).find("一行目"), std::string::npos);
    drafts.Drop("ube", "200001");
    drafts.Put("hikoshima", "200002", "", now);
  }
  DraftStore last(path, now);
  EXPECT_EQ(last.Get("ube", "200001"), "");
  EXPECT_EQ(last.Get("hikoshima", "200002"), "");
}

}  // namespace
}  // namespace mirune
