// SPDX-License-Identifier: GPL-3.0-or-later
#include "watch/update_check.h"

#include <gtest/gtest.h>

#include <string>

namespace mirune {
namespace {

// The cases show that RoomFingerprint takes at most 20 UTF-16 units, starting at the first black
// circle, or at the page start when there is none. For example, "●0123456789012345678901" gives
// the mark plus 19 digits, "●0123456789012345678". A white circle is not a mark, and an empty page
// gives an empty fingerprint.
TEST(RoomFingerprint, CutsTwentyCharactersFromTheFirstMark) {
  // The 40000 fillers put the mark past index 32767, so the search must reach beyond a signed
  // 16-bit position. It still cuts the mark plus 19 letters, ending at "s".
  const std::u16string long_page = std::u16string(40000, u'x') + u"●abcdefghijklmnopqrstuvwxyz";
  const struct {
    const char* name;
    std::u16string page;
    std::u16string fingerprint;
  } cases[] = {
      {"mark in the middle", u"<html>head●0123456789012345678901●later", u"●0123456789012345678"},
      {"first mark counts", u"a●1●2●3", u"●1●2●3"},
      {"fewer than 19 after the mark", u"<p>●short", u"●short"},
      {"mark is the last character", u"xyz●", u"●"},
      {"no mark: the page's start", u"<html><body>no circles here at all", u"<html><body>no circl"},
      {"no mark, short page", u"tiny", u"tiny"},
      {"white circle is no mark", u"○white○circles○only○here○", u"○white○circles○only○"},
      {"empty page", u"", u""},
      {"mark beyond position 32767", long_page, u"●abcdefghijklmnopqrs"},
  };
  for (const auto& c : cases) {
    // Streaming the case name into the failure message shows which row failed.
    EXPECT_EQ(RoomFingerprint(c.page), c.fingerprint) << c.name;
  }
}

// A changed result needs a non-empty answer that differs exactly, case included, from what is
// stored; the entry then becomes the answer. An empty answer never counts as a change and keeps
// the stored value. The log's path stands for "nothing stored", which is what LoadUpdateLog gives
// lines it lacks.
TEST(CheckRoom, DecidesChangeAndStoredValue) {
  const struct {
    const char* name;
    std::u16string stored, fingerprint;
    bool changed;
    std::u16string entry;
  } cases[] = {
      {"same answer twice", u"●same", u"●same", false, u"●same"},
      {"new answer", u"●old", u"●new", true, u"●new"},
      {"empty answer keeps the stored one", u"●old", u"", false, u"●old"},
      {"nothing stored yet: the log's path", u"/app/log/update.log", u"●first", true, u"●first"},
      {"comparison is case-sensitive", u"●abc", u"●ABC", true, u"●ABC"},
      {"empty stored, empty answer", u"", u"", false, u""},
  };
  for (const auto& c : cases) {
    RoomCheck r = CheckRoom(c.stored, c.fingerprint);
    EXPECT_EQ(r.changed, c.changed) << c.name;
    EXPECT_EQ(r.entry, c.entry) << c.name;
  }
}

// A room that is already red sees another change: the newer fingerprint is
// stored, and the one after that compares with it.
TEST(CheckRoom, SecondChangeStoresTheNewerFingerprint) {
  RoomCheck first = CheckRoom(u"●a", RoomFingerprint(u"<p>●b"));
  ASSERT_TRUE(first.changed);
  RoomCheck second = CheckRoom(first.entry, RoomFingerprint(u"<p>●c"));
  EXPECT_TRUE(second.changed);
  EXPECT_EQ(second.entry, u"●c");
  // The same page gives the same fingerprint, so the third check finds no change and keeps "●c".
  RoomCheck third = CheckRoom(second.entry, RoomFingerprint(u"<p>●c"));
  EXPECT_FALSE(third.changed);
  EXPECT_EQ(third.entry, u"●c");
}

}  // namespace
}  // namespace mirune
