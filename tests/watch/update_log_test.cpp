// SPDX-License-Identifier: GPL-3.0-or-later
#include "watch/update_log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/cp932.h"
#include "common/file_write.h"
#include "common/text_lines.h"

namespace mirune {
namespace {

// Each test gets its own temporary folder, named by process id and test name, so runs do not share
// a log. SetUp clears leftovers first and creates the log subfolder that UpdateLogPath points
// into.
class UpdateLogFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("mirune_update_log_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "log");
    // The trailing slash is needed because UpdateLogPath appends "log/update.log" directly to this
    // prefix, as PathIsInTheLogFolder shows.
    path_name_ = dir_.string() + "/";
    path_ = UpdateLogPath(path_name_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Writing raw bytes bypasses CP932 encoding, so a test decides the exact line ends and bytes the
  // loader sees.
  void WriteRaw(const std::string& bytes) { ASSERT_TRUE(WriteFileAtomic(path_, bytes)); }
  // "<missing>" makes an absent file compare unequal to any expected content.
  std::string ReadRaw() const { return ReadFileBytes(path_).value_or("<missing>"); }
  // Builds the text LoadUpdateLog puts in every line that the file lacks.
  std::u16string PathText() const { return std::u16string(path_.begin(), path_.end()); }

  std::filesystem::path dir_;
  std::string path_name_, path_;
};

TEST_F(UpdateLogFile, PathIsInTheLogFolder) {
  EXPECT_EQ(UpdateLogPath("/opt/reader/"), "/opt/reader/log/update.log");
}

// LoadUpdateLog always returns eight entries. With no file or an empty one, each entry is the
// log's path. Past the last line read, that line repeats, and lines beyond eight are dropped. CR,
// LF and CRLF each end a line, so "3\r\n\r\n" yields an empty fourth entry.
TEST_F(UpdateLogFile, MissingLinesRepeatTheOneBefore) {
  const std::u16string P = PathText();
  const struct {
    const char* name;
    std::optional<std::string> bytes;  // nullopt: no file
    UpdateEntries entries;
  } cases[] = {
      {"no file", std::nullopt, {P, P, P, P, P, P, P, P}},
      {"empty file", std::string(), {P, P, P, P, P, P, P, P}},
      {"three lines",
       std::string("\x81\x9C"
                   "a\r\n\x81\x9C"
                   "b\r\n\x81\x9C"
                   "c\r\n"),
       {u"●a", u"●b", u"●c", u"●c", u"●c", u"●c", u"●c", u"●c"}},
      {"eight lines, last without line end, lone CR ends a line",
       std::string("1\r\n2\r3\r\n\r\n5\r\n6\r\n7\r\n8"),
       {u"1", u"2", u"3", u"", u"5", u"6", u"7", u"8"}},
      {"ten lines",
       std::string("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n"),
       {u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8"}},
  };
  for (const auto& c : cases) {
    // The "no file" case depends on absence, so each case starts by removing whatever the previous
    // case wrote.
    std::filesystem::remove(path_);
    if (c.bytes) WriteRaw(*c.bytes);
    EXPECT_EQ(LoadUpdateLog(path_), c.entries) << c.name;
  }
}

// Saving always writes exactly eight CRLF-ended lines, even though the loaded file had ten. The
// changed first entry comes out as CP932 bytes and the rest as ASCII.
TEST_F(UpdateLogFile, SaveWritesEightCrLfLinesInCp932) {
  WriteRaw("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n");
  UpdateEntries entries = LoadUpdateLog(path_);
  entries[0] = u"●投稿";
  ASSERT_TRUE(SaveUpdateLog(path_, entries));
  EXPECT_EQ(ReadRaw(), "\x81\x9C\x93\x8A\x8D\x65\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n");
}

// Saving does not create the log folder. It fails and leaves the folder absent.
TEST_F(UpdateLogFile, SaveIntoAMissingFolderFailsAndWritesNothing) {
  std::filesystem::remove_all(dir_ / "log");
  UpdateEntries entries;
  entries.fill(u"x");
  EXPECT_FALSE(SaveUpdateLog(path_, entries));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "log"));
}

// Every entry reads back equal, whatever it holds, and the file keeps one
// line per room.
TEST_F(UpdateLogFile, AnyFingerprintReadsBackEqual) {
  // These entries hold line breaks, a leading ESC, U+FFFD, a lone surrogate, a surrogate pair and
  // ESC-like text. Each would either split a line or might not be held by CP932, so they must pass
  // through the escaped line form.
  const UpdateEntries entries = {
      u"●line\r\nbreak inside",
      u"\r\n●starts with a break",
      u"●lone LF\nand lone CR\r",
      u"\x1B starts with ESC",
      u"●replacement \uFFFD char",
      u"●lone surrogate \xD800 and pair \U0001F600",
      u"●yen \u00A5 and escape-like \x1B"
      u"000D text",
      u"",
  };
  ASSERT_TRUE(SaveUpdateLog(path_, entries));
  // Reading the raw lines without decoding escapes must give eight lines with no CR or LF. This
  // proves the breaks inside entries were escaped.
  std::optional<std::vector<std::u16string>> lines = ReadLinesCp932(path_);
  ASSERT_TRUE(lines);
  EXPECT_EQ(lines->size(), 8u);
  for (const auto& line : *lines) {
    EXPECT_EQ(line.find_first_of(u"\r\n"), std::u16string::npos);
  }
  EXPECT_EQ(LoadUpdateLog(path_), entries);
}

// A line needing no escape is stored as it stands, and decoding leaves it unchanged. Only a
// leading ESC marks an escaped line, so an ESC later in the text is plain.
TEST(UpdateLogLine, PlainFingerprintsAreWrittenVerbatim) {
  const std::u16string plain[] = {
      u"●ｍｏｎｏの新しい投稿です",
      u"/home/user/mirune/log/update.log",
      u"<html><head><title>",
      u"●a\x1B"
      u"000Db",  // an ESC that does not start the line
      u"●\\100 ~ ①㈱",
      u"",
  };
  for (const auto& p : plain) {
    EXPECT_EQ(EncodeLogLine(p), p);
    EXPECT_EQ(DecodeLogLine(p), p);  // a line written before reads as it was
  }
}

// The escaped form starts with ESC, then writes each character that needs escaping as ESC plus
// four upper-case hex digits of its UTF-16 unit. For example, CR becomes ESC "000D", and an entry
// holding just ESC becomes ESC ESC "001B".
TEST(UpdateLogLine, EscapedLinesStartWithEscAndHoldEscapes) {
  const struct {
    std::u16string entry, line;
  } cases[] = {
      {u"●a\r\nb",
       u"\x1B●a\x1B"
       u"000D\x1B"
       u"000Ab"},
      {u"\x1B",
       u"\x1B\x1B"
       u"001B"},
      {u"●\uFFFD",
       u"\x1B●\x1B"
       u"FFFD"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeLogLine(c.entry), c.line);
    EXPECT_EQ(DecodeLogLine(c.line), c.entry);
  }
}

// After the leading ESC is stripped, an ESC not followed by four hex digits stays literally. The
// third case shows lower-case hex is accepted: "00d0" gives U+00D0.
TEST(UpdateLogLine, MalformedEscapesAreKeptAsTheyStand) {
  EXPECT_EQ(DecodeLogLine(u"\x1B"
                          u"ab\x1B"
                          u"00"),
            u"ab\x1B"
            u"00");
  EXPECT_EQ(DecodeLogLine(u"\x1B"
                          u"\x1BZZZZ"),
            u"\x1BZZZZ");
  EXPECT_EQ(DecodeLogLine(u"\x1B"
                          u"\x1B"
                          u"00d0x"),
            u"\u00D0x");
}

}  // namespace
}  // namespace mirune
