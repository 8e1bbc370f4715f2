// SPDX-License-Identifier: GPL-3.0-or-later
#include "reading/thread_address.h"

#include <gtest/gtest.h>

#include "common/utf.h"

namespace mirune {
namespace {

TEST(CutThreadAddressTest, Table) {
  const std::u16string room = u"http://bbs.test/hikoshima/";
  const struct {
    std::u16string address;
    std::u16string thread;
    int count;
    int read_up_to;
  } cases[] = {
      // N is a six-character thread number. The read log keeps the comment
      // count, at most 999 (its field holds three digits).
      {room + u"123456_7.html", u"123456", 7, 7},
      {room + u"123456_42.html", u"123456", 42, 42},
      {room + u"123456_123.html", u"123456", 123, 123},
      {room + u"123456_999.html", u"123456", 999, 999},
      {room + u"123456_1000.html", u"123456", 1000, 999},
      {room + u"123456.html", u"123456", 0, 0},
      {room, u"", 0, 0},  // a room's top page
      // The BBS's base address: no fourth "/", so the first six characters.
      {u"http://bbs.test/", u"http:/", 0, 0},
      {u"http://127.0.0.1:8930/", u"http:/", 0, 0},
      // The new-thread page: the six characters after "program/".
      {u"http://bbs.test/program/new_sl.php3?room_name=hikoshima", u"new_sl", 0, 0},
      // Counts shown must fit 16 bits; the kept number stops at 999.
      {room + u"123456_32767.html", u"123456", 32767, 999},
      {room + u"123456_32768.html", u"123456", 0, 999},
      {room + u"123456_99999999999999999999.html", u"123456", 0, 999},
      {room + u"123456_007.html", u"123456", 7, 7},
      // Not a whole number: the count and the kept number are 0.
      {room + u"123456_1a.html", u"123456", 0, 0},
      {room + u"123456_-5.html", u"123456", 0, 0},
      {room + u"123456_12/x.html", u"123456", 0, 0},
      {room + u"123456_12", u"123456", 0, 0},  // no "." at all
      {room + u"123456_", u"123456", 0, 0},    // ends before p+8
      {room + u"123456_.html", u"123456", 0, 0},
      {room + u"12.html", u"12.htm", 0, 0},  // shorter thread number
      {room + u"garbage", u"garbag", 0, 0},
      {u"", u"", 0, 0},
      {room + u"1234569x.html", u"123456", 0, 0},
      {room + u"123456x9.html", u"123456", 9, 9},
  };
  for (const auto& c : cases) {
    const ThreadAddress cut = CutThreadAddress(c.address);
    const std::string where = ToUtf8(c.address);
    EXPECT_EQ(cut.thread_number, c.thread) << where;
    EXPECT_EQ(cut.comment_count, c.count) << where;
    EXPECT_EQ(cut.read_up_to, c.read_up_to) << where;
  }
}

TEST(CutThreadAddressTest, FourthSlashPosition) {
  EXPECT_EQ(CutThreadAddress(u"http://bbs.test/hikoshima/123456_7.html").p, 26u);
  EXPECT_EQ(CutThreadAddress(u"http://bbs.test/").p, 0u);
  // Slashes are searched one after the other: "////" has its fourth at 4.
  EXPECT_EQ(CutThreadAddress(u"////abcdef").p, 4u);
  EXPECT_EQ(CutThreadAddress(u"////abcdef").thread_number, u"abcdef");
}

}  // namespace
}  // namespace mirune
