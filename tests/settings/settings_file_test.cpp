// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <filesystem>
#include <string>

#include "common/file_write.h"
#include "common/text_lines.h"

namespace mirune {
namespace {

namespace fs = std::filesystem;

// Each test gets its own empty directory named by the process id. The directory is removed before
// use, to drop leftovers from an earlier run with the same id, and removed again afterwards.
class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("mirune_set_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // Only the path is set here, and no file exists until a test writes one, which is what
    // MissingFileFails relies on.
    path_ = (dir_ / kSettingsFileName).string();
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
  std::string path_;
};

TEST_F(SettingsFileTest, ClosingExampleIsByteForByteAndOwnerOnly) {
  PosterFields f{u"taro", u"", u"", u""};
  // Month, day, minute and second are zero-padded, but the hour 9 is written as "9".
  auto lines = SettingsLinesOf(f, LastAccess::FromDateTime({2001, 1, 20, 9, 5, 3}));
  ASSERT_EQ(WriteSettingsLines(path_, lines).status, SettingsWrite::Status::kOk);
  EXPECT_EQ(*ReadFileBytes(path_), "taro\r\n\r\n\r\n\r\n2001/01/20 9:05:03\r\n");
  struct stat st {};
  stat(path_.c_str(), &st);
  // Masking with 0777 drops the file-type bits, leaving the permission bits, which must give
  // access to the owner only.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// count is the number of lines taken, up to five, and lines[i] is empty past the count. Only a
// lone CR or CR LF ends a line, so the LF-only file is one line still holding its LFs. A last line
// without an ending still counts. An empty file is found but has a count of 0.
TEST_F(SettingsFileTest, ReadingTable) {
  const struct {
    const char* name;
    std::string bytes;
    int count;
    std::u16string first, fifth;
  } cases[] = {
      {"five lines", "taro\r\npw\r\nm@x\r\nhttp://h/\r\n2001/01/10 21:05:33\r\n", 5, u"taro",
       u"2001/01/10 21:05:33"},
      {"six lines", "a\r\nb\r\nc\r\nd\r\ne\r\nf\r\n", 5, u"a", u"e"},
      {"four lines", "a\r\nb\r\nc\r\nd\r\n", 4, u"a", u""},
      {"LF only", "a\nb\nc\nd\ne\n", 1, u"a\nb\nc\nd\ne\n", u""},
      {"lone CR", "a\rb\rc\rd\re\r", 5, u"a", u"e"},
      {"no final line end", "a\r\nb\r\nc\r\nd\r\ne", 5, u"a", u"e"},
      {"CP932 name", "\x82\xBD\x82\xEB\x82\xA4\r\n\r\n\r\n\r\n\r\n", 5, u"たろう", u""},
      {"empty file", "", 0, u"", u""},
  };
  for (const auto& c : cases) {
    // Each case overwrites the same path, so no case sees an earlier one's file.
    ASSERT_TRUE(WriteFileAtomic(path_, c.bytes));
    SettingsRead r = ReadSettingsFile(path_);
    EXPECT_TRUE(r.file_found) << c.name;
    EXPECT_EQ(r.count, c.count) << c.name;
    EXPECT_EQ(r.ok(), c.count == 5) << c.name;
    EXPECT_EQ(r.lines[0], c.first) << c.name;
    EXPECT_EQ(r.lines[4], c.fifth) << c.name;
  }
}

TEST_F(SettingsFileTest, MissingFileFails) {
  SettingsRead r = ReadSettingsFile(path_);
  EXPECT_FALSE(r.file_found);
  EXPECT_FALSE(r.ok());
}

// SettingsLinesOf builds exactly five lines from the four fields and the last access, so a sixth
// line read from the file is dropped on save.
TEST_F(SettingsFileTest, SixLinesSaveBackAsFive) {
  ASSERT_TRUE(WriteFileAtomic(path_, "a\r\nb\r\nc\r\nd\r\ne\r\nf\r\n"));
  PosterFields f;
  LastAccess la;
  ASSERT_TRUE(ApplySettingsRead(ReadSettingsFile(path_), f, la));
  ASSERT_EQ(WriteSettingsLines(path_, SettingsLinesOf(f, la)).status, SettingsWrite::Status::kOk);
  EXPECT_EQ(*ReadFileBytes(path_), "a\r\nb\r\nc\r\nd\r\ne\r\n");
}

// With four lines, the four poster fields are still overwritten, but the result is false and the
// last access keeps its earlier value.
TEST_F(SettingsFileTest, ShortFileFillsEarlierFieldsThenFails) {
  ASSERT_TRUE(WriteFileAtomic(path_, "n\r\np\r\nm\r\nh\r\n"));
  PosterFields f{u"old", u"old", u"old", u"old"};
  LastAccess la = LastAccess::FromText(u"kept");
  EXPECT_FALSE(ApplySettingsRead(ReadSettingsFile(path_), f, la));
  EXPECT_EQ(f.handle, u"n");
  EXPECT_EQ(f.homepage, u"h");
  EXPECT_EQ(la.ToText(), u"kept");
}

// Default PosterFields give four empty lines. A default LastAccess writes an empty fifth line,
// FromText writes its text unchanged even when it is not a date, and FromDateTime is formatted.
TEST_F(SettingsFileTest, LastAccessIsWrittenAsItsKind) {
  PosterFields f;
  const struct {
    LastAccess la;
    std::string fifth;
  } cases[] = {
      {LastAccess(), ""},
      {LastAccess::FromText(u"2001/1/5 when"), "2001/1/5 when"},
      {LastAccess::FromDateTime({2001, 1, 20, 21, 5, 3}), "2001/01/20 21:05:03"},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(WriteSettingsLines(path_, SettingsLinesOf(f, c.la)).status,
              SettingsWrite::Status::kOk);
    EXPECT_EQ(*ReadFileBytes(path_), "\r\n\r\n\r\n\r\n" + c.fifth + "\r\n");
  }
}

TEST_F(SettingsFileTest, UnencodableFieldIsNamedAndNothingIsWritten) {
  ASSERT_TRUE(WriteFileAtomic(path_, "keep\r\n\r\n\r\n\r\n\r\n"));
  SettingsWrite w = WriteSettingsLines(path_, {u"ok", u"ok", u"caf\u00E9", u"", u""});
  EXPECT_EQ(w.status, SettingsWrite::Status::kUnencodable);
  // bad_line counts from 1, so the third line (index 2, holding é) is reported as 3. The earlier
  // file is left as it was.
  EXPECT_EQ(w.bad_line, 3);
  EXPECT_EQ(*ReadFileBytes(path_), "keep\r\n\r\n\r\n\r\n\r\n");
}

// A file edited elsewhere may hold bytes CP932 cannot decode. Saving it as
// the main window does on closing keeps every untouched line byte for byte,
// writes an edited line as edited, and always writes the new last access.
TEST_F(SettingsFileTest, CloseSaveKeepsUntouchedLinesByteForByte) {
  const std::array<std::string, 4> clean = {"\x91\xBE\x98\x59", "pw", "m@x", "http://h/"};
  const std::string bad = "x\x80y\xFF\x82\xA0z";  // two undecodable bytes around "あ"
  enum class Edit { kNone, kTheBadLine, kAnotherLine, kUnencodable };
  const LastAccess closing = LastAccess::FromDateTime({2001, 1, 20, 9, 5, 3});
  // Each of the four poster lines takes a turn as the undecodable one, combined with each of the
  // four edits, giving sixteen runs.
  for (int bad_line = 0; bad_line < 4; ++bad_line) {
    for (Edit edit : {Edit::kNone, Edit::kTheBadLine, Edit::kAnotherLine, Edit::kUnencodable}) {
      SCOPED_TRACE("bad line " + std::to_string(bad_line + 1) + ", edit " +
                   std::to_string(static_cast<int>(edit)));
      std::array<std::string, 5> before = {clean[0], clean[1], clean[2], clean[3],
                                           "2001/1/5 9:00:00"};
      before[bad_line] = bad;
      std::string file;
      for (const auto& line : before) file += line + "\r\n";
      ASSERT_TRUE(WriteFileAtomic(path_, file));

      SettingsRead read = ReadSettingsFile(path_);
      ASSERT_TRUE(read.ok());
      PosterFields f;
      LastAccess la;
      ASSERT_TRUE(ApplySettingsRead(read, f, la));
      std::u16string* fields[] = {&f.handle, &f.pass, &f.mail, &f.homepage};
      std::array<std::string, 5> expected = before;
      // The fifth line is always replaced by the closing time, whatever else happens.
      expected[4] = "2001/01/20 9:05:03";
      // The next poster line after the bad one, wrapping so that a bad fourth line pairs with the
      // first.
      const int other = (bad_line + 1) % 4;
      switch (edit) {
        case Edit::kNone:
          break;
        case Edit::kTheBadLine:
          *fields[bad_line] = u"はなこ";
          // An edited bad line is written from its new text, and its old raw bytes are dropped.
          expected[bad_line] = "\x82\xCD\x82\xC8\x82\xB1";
          break;
        case Edit::kAnotherLine:
          *fields[other] = u"new";
          expected[other] = "new";
          break;
        case Edit::kUnencodable:
          *fields[other] = u"caf\u00E9\U0001F600!";
          expected[other] =
              "caf?"
              "?!";
          break;
      }
      // Passing the read lets each line equal to what was read go back as its raw bytes. This is
      // how an untouched undecodable line survives the save.
      SettingsWrite w = WriteSettingsLines(path_, SettingsLinesOf(f, closing), read,
                                           UnencodableLine::kAsQuestionMark);
      ASSERT_EQ(w.status, SettingsWrite::Status::kOk);
      std::string want;
      for (const auto& line : expected) want += line + "\r\n";
      EXPECT_EQ(*ReadFileBytes(path_), want);
    }
  }
}

// The settings dialog's save: an undecodable line left alone does not stop
// the save and stays as it was; a line edited to hold what CP932 cannot
// hold is still named and nothing is written.
TEST_F(SettingsFileTest, DialogSaveKeepsUntouchedBadLinesAndNamesEditedOnes) {
  // The first line holds a byte that does not decode, and the other lines are plain.
  const std::string file =
      "a\x80"
      "b\r\npw\r\nm\r\nh\r\n2001/1/5 9:00:00\r\n";
  ASSERT_TRUE(WriteFileAtomic(path_, file));
  SettingsRead read = ReadSettingsFile(path_);
  EXPECT_EQ(read.raw[0],
            "a\x80"
            "b");
  // raw keeps the bytes as read, while lines holds the decoded text with U+FFFD in place of the
  // bad byte.
  EXPECT_EQ(read.lines[0], u"a\uFFFDb");
  auto lines = read.lines;
  lines[1] = u"pw2";
  // With no policy argument, the untouched first line is written back from raw, and only the
  // edited password line is re-encoded.
  ASSERT_EQ(WriteSettingsLines(path_, lines, read).status, SettingsWrite::Status::kOk);
  EXPECT_EQ(*ReadFileBytes(path_),
            "a\x80"
            "b\r\npw2\r\nm\r\nh\r\n2001/1/5 9:00:00\r\n");

  read = ReadSettingsFile(path_);
  lines = read.lines;
  // Once edited, the line no longer matches what was read, so its text must be encoded, and the
  // U+FFFD in it cannot be.
  lines[0] += u"!";  // still holds U+FFFD, which CP932 cannot hold
  SettingsWrite w = WriteSettingsLines(path_, lines, read);
  EXPECT_EQ(w.status, SettingsWrite::Status::kUnencodable);
  EXPECT_EQ(w.bad_line, 1);
  // The file still holds the first save's bytes, so the failed save wrote nothing.
  EXPECT_EQ(*ReadFileBytes(path_),
            "a\x80"
            "b\r\npw2\r\nm\r\nh\r\n2001/1/5 9:00:00\r\n");
}

TEST_F(SettingsFileTest, RawLinesFollowTheLineEnds) {
  ASSERT_TRUE(WriteFileAtomic(path_, "a\nb\rc\r\n\x82\r\r\ne"));
  SettingsRead r = ReadSettingsFile(path_);
  ASSERT_EQ(r.count, 5);
  // A lone LF does not end a line, so "a\nb" stays one line. The CR LF after the empty fourth line
  // ends it, and "e" runs to the end of the file.
  EXPECT_EQ(r.raw, (std::array<std::string, 5>{"a\nb", "c", "\x82", "", "e"}));
  // The single byte \x82 forms a line of its own and decodes to one U+FFFD.
  EXPECT_EQ(r.lines[2], u"\uFFFD");
}

}  // namespace
}  // namespace mirune
