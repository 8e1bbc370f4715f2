// SPDX-License-Identifier: GPL-3.0-or-later
#include "reading/read_log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/file_write.h"
#include "common/text_lines.h"
#include "common/utf.h"

namespace mirune {
namespace {

namespace fs = std::filesystem;

// A log of `total` lines: the given lines first, then free slots.
std::string LogOf(const std::vector<std::string>& filled, int total = kReadLogSlots) {
  std::string bytes;
  for (int k = 0; k < total; ++k) {
    // Unfilled slots get "100000,0", the line the cases treat as free (thread 100000, count 0).
    // For example, LogOf({"a"}, 3) gives "a\r\n100000,0\r\n100000,0\r\n".
    bytes += k < static_cast<int>(filled.size()) ? filled[k] : "100000,0";
    bytes += "\r\n";
  }
  return bytes;
}

// A full log of numeric slots 500000, 500001, ... with some slots replaced.
std::string FullLog(const std::vector<std::pair<int, std::string>>& replaced) {
  std::vector<std::string> lines;
  // Numbers from 500000 up are all 30000 or more and none is 100000. A log from FullLog({})
  // therefore has no free slot, and the full cases show it falls back to slot 0.
  for (int k = 0; k < kReadLogSlots; ++k) lines.push_back(std::to_string(500000 + k) + ",3");
  for (const auto& [slot, line] : replaced) lines[slot] = line;
  return LogOf(lines);
}

// True when the bytes hold exactly `n` line ends, all CR LF, the last at the
// very end.
bool LinesEndInCrLf(const std::string& bytes, int n) {
  int crlf = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // A lone LF, or a CR not followed by LF, fails at once.
    if (bytes[i] == '\n') return false;
    if (bytes[i] != '\r') continue;
    if (i + 1 >= bytes.size() || bytes[i + 1] != '\n') return false;
    ++crlf;
    // Skips the LF just matched, so it is not read as a lone line end.
    ++i;
  }
  // Text after the last CR LF fails even with the right count: "a\r\nb" has one CR LF but does not
  // end in one.
  return crlf == n && bytes.size() >= 2 && bytes.compare(bytes.size() - 2, 2, "\r\n") == 0;
}

using Kind = LookupOutcome::Kind;

class ReadLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A directory named after the process id keeps concurrent test processes apart, and removing
    // it first clears leftovers from an earlier run.
    dir_ = fs::temp_directory_path() / ("mirune_readlog_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = ReadLogPath(dir_.string() + "/", u"hikoshima");
  }
  void TearDown() override { fs::remove_all(dir_); }
  void WriteLog(const std::string& bytes) {
    // The log subfolder must exist before the atomic write into it.
    ASSERT_TRUE(EnsureDirectory((dir_ / "log").string()));
    ASSERT_TRUE(WriteFileAtomic(path_, bytes));
  }
  std::vector<std::u16string> StoredLines() {
    // A missing or unreadable file gives an empty vector, so the size assertions fail instead of
    // indexing past the end.
    return ReadLinesCp932(path_).value_or(std::vector<std::u16string>{});
  }

  fs::path dir_;
  std::string path_;
};

TEST_F(ReadLogTest, PathIsUnderTheLogFolder) {
  EXPECT_EQ(ReadLogPath("/app/", u"mono"), "/app/log/mono.log");
}

// The full cases show how the slot is chosen. "000100" at 60 beats "012345" at 40 as the smaller
// number below 30000. A tie keeps the earlier slot. A non-numeric or empty slot after the minimum
// is taken, while one before it is not.
TEST_F(ReadLogTest, LookupTable) {
  const struct {
    const char* name;
    std::optional<std::string> log;  // nullopt: no log yet
    std::u16string thread;
    int read_up_to;
    Kind kind;
    int slot;
    std::u16string message, thread_before, count_before, read_before;
    std::u16string stored_line;  // the written slot's line afterwards
  } cases[] = {
      {"first read in an empty log", LogOf({}), u"123456", 7, Kind::kFirstRead, 0,
       kFirstReadMessage, u"100000", u"0", u"0", u"123456,7"},
      {"first read takes the first free slot", LogOf({"111111,5", "222222,9"}), u"123456", 42,
       Kind::kFirstRead, 2, kFirstReadMessage, u"100000", u"0", u"0", u"123456,42"},
      {"re-read replaces the count even when smaller", LogOf({"111111,5", "123456,42"}), u"123456",
       7, Kind::kReadBefore, 1, kReadBeforeMessage, u"123456", u"42", u"42", u"123456,7"},
      {"count text is at most three characters", LogOf({"123456,1234"}), u"123456", 0,
       Kind::kReadBefore, 0, kReadBeforeMessage, u"123456", u"123", u"123", u"123456,0"},
      {"a room's top page never matches its ,0 line", LogOf({",0"}), u"", 0, Kind::kFirstRead, 1,
       kFirstReadMessage, u"100000", u"0", u"0", u",0"},
      {"the thread number 100000 meets the first free slot as read before", LogOf({"111111,5"}),
       u"100000", 9, Kind::kReadBefore, 1, kReadBeforeMessage, u"100000", u"0", u"0", u"100000,9"},
      {"no log yet", std::nullopt, u"123456", 7, Kind::kFirstRead, 0, kFirstReadMessage, u"100000",
       u"0", u"0", u"123456,7"},
      {"a short log is filled with free slots", "111111,5\r\n222222,6\r\n", u"123456", 7,
       Kind::kFirstRead, 2, kFirstReadMessage, u"100000", u"0", u"0", u"123456,7"},
      {"full: the smallest number below 30000", FullLog({{40, "012345,1"}, {60, "000100,2"}}),
       u"654321", 7, Kind::kFull, 60, u"", u"", u"", u"0", u"654321,7"},
      {"full: the earliest on a tie", FullLog({{20, "000100,1"}, {30, "000100,2"}}), u"654321", 7,
       Kind::kFull, 20, u"", u"", u"", u"0", u"654321,7"},
      {"full: every number 30000 or more gives slot 0", FullLog({{50, "030000,1"}}), u"654321", 7,
       Kind::kFull, 0, u"", u"", u"", u"0", u"654321,7"},
      {"full: a non-numeric slot after the minimum", FullLog({{10, "000001,1"}, {70, "abcdef,2"}}),
       u"654321", 7, Kind::kFull, 70, u"", u"", u"", u"0", u"654321,7"},
      {"full: the minimum after a non-numeric slot", FullLog({{5, ",0"}, {10, "000001,1"}}),
       u"654321", 7, Kind::kFull, 10, u"", u"", u"", u"0", u"654321,7"},
      {"full: an empty line is non-numeric", FullLog({{10, "000001,1"}, {80, ""}}), u"654321", 7,
       Kind::kFull, 80, u"", u"", u"", u"0", u"654321,7"},
      {"only the first 100 lines count", LogOf({}, kReadLogSlots) + "777777,5\r\n", u"777777", 3,
       Kind::kFirstRead, 0, kFirstReadMessage, u"100000", u"0", u"0", u"777777,3"},
      {"a 101st line is not looked at", FullLog({}) + "777777,5\r\n", u"777777", 3, Kind::kFull, 0,
       u"", u"", u"", u"0", u"777777,3"},
  };
  for (const auto& c : cases) {
    // The log folder is removed on each pass, so no case sees the file written by the one before
    // it.
    fs::remove_all(dir_ / "log");
    if (c.log) WriteLog(*c.log);
    const ReadLogVisit visit = RecordThreadVisit(path_, c.thread, c.read_up_to);
    const LookupOutcome& out = visit.outcome;
    EXPECT_TRUE(visit.stored) << c.name;
    EXPECT_EQ(out.kind, c.kind) << c.name;
    EXPECT_EQ(out.slot, c.slot) << c.name;
    EXPECT_EQ(out.message, c.message) << c.name;
    EXPECT_EQ(out.slot_thread_before, c.thread_before) << c.name;
    EXPECT_EQ(out.slot_count_before, c.count_before) << c.name;
    EXPECT_EQ(out.read_before, c.read_before) << c.name;

    // The log is rewritten whole: exactly 100 lines, each ended by CR LF.
    const std::string bytes = ReadFileBytes(path_).value_or("");
    const std::vector<std::u16string> lines = StoredLines();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kReadLogSlots)) << c.name;
    EXPECT_TRUE(LinesEndInCrLf(bytes, kReadLogSlots)) << c.name;
    // Only the chosen slot's line is checked here; the next test covers the untouched slots.
    EXPECT_EQ(lines[c.slot], c.stored_line) << c.name;
  }
}

TEST_F(ReadLogTest, UntouchedSlotsAreWrittenBackAsTheyWereRead) {
  WriteLog(LogOf({"111111,5", ",0", "abc", "222222,12345"}));
  RecordThreadVisit(path_, u"333333", 7);
  const std::vector<std::u16string> lines = StoredLines();
  ASSERT_EQ(lines.size(), 100u);
  EXPECT_EQ(lines[0], u"111111,5");
  // Lines are read back by position and written as "thread,count", so a
  // short thread number text gains a comma.
  EXPECT_EQ(lines[1], u",0,");
  EXPECT_EQ(lines[2], u"abc,");
  // The count text is cut to three characters on writing, as in the lookup case where 1234 is
  // reported as 123.
  EXPECT_EQ(lines[3], u"222222,123");
  EXPECT_EQ(lines[4], u"333333,7");
  // A free slot is written back unchanged.
  EXPECT_EQ(lines[99], u"100000,0");
}

TEST_F(ReadLogTest, SecondVisitReportsTheStoredCount) {
  RecordThreadVisit(path_, u"123456", 12);
  const LookupOutcome again = RecordThreadVisit(path_, u"123456", 15).outcome;
  EXPECT_EQ(again.kind, Kind::kReadBefore);
  // read_before reports the count stored by the first visit (12), not the new 15.
  EXPECT_EQ(again.read_before, u"12");
}

TEST_F(ReadLogTest, ThreadNumberOutsideCp932LeavesTheLogAlone) {
  const std::string before = LogOf({"111111,5"});
  WriteLog(before);
  // The emoji has no CP932 form, so nothing is stored and the file bytes stay identical. The
  // outcome still reports a first read.
  const ReadLogVisit visit = RecordThreadVisit(path_, u"12\U0001F600", 7);
  EXPECT_FALSE(visit.stored);
  EXPECT_EQ(visit.outcome.kind, Kind::kFirstRead);
  EXPECT_EQ(ReadFileBytes(path_), before);
}

TEST_F(ReadLogTest, UndecodableByteInTheLogDoesNotStopRecording) {
  // 0x80 is no CP932 character; 0x82 at a line's end is a cut-off lead byte.
  WriteLog(
      LogOf({"11\x80"
             "111,5",
             "222222,\x82"}));
  // Each undecodable byte becomes '?' on reading, and the visit is still recorded in the first
  // free slot, 2.
  const ReadLogVisit visit = RecordThreadVisit(path_, u"333333", 7);
  EXPECT_TRUE(visit.stored);
  const std::vector<std::u16string> lines = StoredLines();
  ASSERT_EQ(lines.size(), 100u);
  EXPECT_EQ(lines[0], u"11?111,5");
  EXPECT_EQ(lines[1], u"222222,?");
  EXPECT_EQ(lines[2], u"333333,7");
}

TEST(ParseReadLogTest, MissingLinesAreFreeSlots) {
  // Given a single line, the parser fills the remaining 99 slots as free, with kFreeSlotThread and
  // count "0".
  const ReadLog log = ParseReadLog({u"123456,7"});
  EXPECT_EQ(log.thread[0], u"123456");
  EXPECT_EQ(log.count[0], u"7");
  EXPECT_EQ(log.thread[1], kFreeSlotThread);
  EXPECT_EQ(log.count[99], u"0");
  EXPECT_EQ(log.candidate, 0);
}

}  // namespace
}  // namespace mirune
