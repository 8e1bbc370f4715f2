// SPDX-License-Identifier: GPL-3.0-or-later
#include "chat/chat_messages.h"

#include <gtest/gtest.h>

#include <string>

namespace mirune {
namespace {

// Encodes the text with DatagramOf and returns its bytes. A failed encoding is recorded as a
// non-fatal test failure and its bytes are still returned, so the calling case also shows a byte
// mismatch.
std::string Bytes(std::u16string_view text) {
  Datagram d = DatagramOf(text);
  EXPECT_TRUE(d.ok());
  return d.bytes;
}

// たろう, こんにちは and the fixed date-time text in CP932.
const std::string kTarou = "\x82\xBD\x82\xEB\x82\xA4";
const std::string kKonnichiwa = "\x82\xB1\x82\xF1\x82\xC9\x82\xBF\x82\xCD";
// The date-time text is plain ASCII, so its bytes are the same as its characters.
const std::string kDateTime = "2001/01/20 9:05:07";

// Each message builder is encoded and compared byte for byte. The poster name and the text are put
// in unchanged: angle brackets, a leading space and CR LF all pass through. An empty poster name
// leaves only the fixed parts around it.
TEST(ChatMessages, WireBytes) {
  // があなたの「みるねチャット」に接続しました and its ideographic space.
  const std::string join_phrase =
      "\x82\xAA\x82\xA0\x82\xC8\x82\xBD\x82\xCC\x81\x75\x82\xDD\x82\xE9\x82\xCB\x83\x60\x83\x83"
      "\x83\x62\x83\x67\x81\x76\x82\xC9\x90\xDA\x91\xB1\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81\x40";
  // が「みるねチャット」を終了しました and its ideographic space.
  const std::string leave_phrase =
      "\x82\xAA\x81\x75\x82\xDD\x82\xE9\x82\xCB\x83\x60\x83\x83\x83\x62\x83\x67\x81\x76\x82\xF0"
      "\x8F\x49\x97\xB9\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81\x40";
  // `what` labels each case in the failure output.
  const struct {
    const char* what;
    std::u16string text;
    std::string bytes;
  } cases[] = {
      {"chat line", ChatLine(u"たろう", u"こんにちは"),
       "\x81\x69" + kTarou + "\x81\x6A\x81\x40" + kKonnichiwa},
      {"chat line, empty poster name", ChatLine(u"", u"こんにちは"),
       "\x81\x69\x81\x6A\x81\x40" + kKonnichiwa},
      {"chat line keeps the text unchanged", ChatLine(u"a<b>", u" x\r\n"),
       "\x81\x69"
       "a<b>\x81\x6A\x81\x40 x\r\n"},
      {"join notice", JoinNotice(u"たろう", u"2001/01/20 9:05:07"),
       kTarou + join_phrase + kDateTime},
      {"leave notice", LeaveNotice(u"たろう", u"2001/01/20 9:05:07"),
       kTarou + leave_phrase + kDateTime},
      {"leave notice, empty poster name", LeaveNotice(u"", u"2001/01/20 9:05:07"),
       leave_phrase + kDateTime},
      {"separator", kSeparatorLine, std::string(74, '-')},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Bytes(c.text), c.bytes) << c.what;
  }
}

// The two roles mirror each other: the calling side binds 1001 and sends to 1002, and the
// answering side does the reverse, so two windows with opposite roles reach each other.
TEST(ChatMessages, RolesAndPorts) {
  EXPECT_EQ(PortsFor(true).local, 1001);
  EXPECT_EQ(PortsFor(true).remote, 1002);
  EXPECT_EQ(PortsFor(false).local, 1002);
  EXPECT_EQ(PortsFor(false).remote, 1001);
}

TEST(ChatMessages, DatagramLimits) {
  // Two bytes per character: 32753 fill the largest datagram but one byte,
  // one ASCII character more fills it exactly, one more is too many.
  const std::u16string wide(32753, u'あ');
  // 32753 two-byte characters make 65506 bytes, and the extra "x" brings the total to exactly
  // kMaxDatagramBytes.
  EXPECT_EQ(DatagramOf(wide + u"x").bytes.size(), kMaxDatagramBytes);
  // One more ASCII character goes a byte over the limit, which is reported as kMessageTooLarge.
  EXPECT_EQ(DatagramOf(wide + u"xy").error.kind, ChatError::Kind::kMessageTooLarge);
  // A failed encoding carries no partial bytes.
  EXPECT_TRUE(DatagramOf(wide + u"xy").bytes.empty());
  // Empty text is a valid, zero-length datagram.
  EXPECT_TRUE(DatagramOf(u"").ok());

  // `bad` is the one character the error detail must name. It is a single character even when it
  // occurs more than once, as é does in the second case, and a lone surrogate is named by itself.
  const struct {
    std::u16string text;
    std::u16string bad;
  } unencodable[] = {
      {u"ok \U0001F600 no", u"\U0001F600"},  // a pair of surrogates is one character
      {u"\u00E9t\u00E9", u"\u00E9"},
      {u"a\xD800", u"\xD800"},
  };
  for (const auto& c : unencodable) {
    Datagram d = DatagramOf(c.text);
    EXPECT_EQ(d.error.kind, ChatError::Kind::kUnencodable);
    EXPECT_EQ(d.error.detail, c.bad);
    EXPECT_TRUE(d.bytes.empty());
  }
}

TEST(ChatMessages, ErrorTextsNameWhatToDo) {
  using Kind = ChatError::Kind;
  // This path is put verbatim into the permission advice (the setcap command).
  const std::u16string program = u"/usr/libexec/mirune/mirune-bind-helper";
  // The port from the error appears twice: in the opening sentence and in the sysctl command.
  EXPECT_EQ(ChatErrorText({Kind::kPermissionDenied, 1001, u""}, program),
            u"ポート1001を使う権限がありません。端末で「sudo adduser $USER "
            u"mirune」を実行してログインし直すか、「sudo setcap cap_net_bind_service=+ep "
            u"/usr/libexec/mirune/mirune-bind-helper」を実行するか、すべての利用者に許すなら「sudo "
            u"sysctl net.ipv4.ip_unprivileged_port_start=1001」を実行してから、もう一度「接続」を押"
            u"してください");
  EXPECT_EQ(ChatErrorText({Kind::kAddressInUse, 1002, u""}, program),
            u"ポート1002はほかのプログラムが使用中です。そちらを終えてから、もう一度「接続」を押"
            u"してください");
  // The host name from the detail is shown inside 「」.
  EXPECT_NE(ChatErrorText({Kind::kHostNotFound, 0, u"nohost"}, program).find(u"「nohost」"),
            std::u16string::npos);
  EXPECT_NE(ChatErrorText({Kind::kUnencodable, 0, u"\u00E9"}, program).find(u"「\u00E9」"),
            std::u16string::npos);
  // For kOther, the system's own message text is shown as it stands.
  EXPECT_NE(ChatErrorText({Kind::kOther, 0, u"Network is unreachable"}, program)
                .find(u"Network is unreachable"),
            std::u16string::npos);
  // A default ChatError, which is not a failure, gives empty text.
  EXPECT_EQ(ChatErrorText({}, program), u"");
  // These kinds are checked only for having some text.
  for (Kind k : {Kind::kEmptyHost, Kind::kNotBound, Kind::kMessageTooLarge}) {
    EXPECT_FALSE(ChatErrorText({k, 0, u""}, program).empty());
  }
}

}  // namespace
}  // namespace mirune

namespace mirune {
namespace {

// A row shows the first kRowChars characters of its item, never half of a
// surrogate pair, "…" after a cut, and a NUL as ␀.
TEST(ChatMessages, RowTextShowsTheStartOfLongItems) {
  const std::u16string full(kRowChars, u'あ');
  // One character stored as two UTF-16 units, used to test the cut at the surrogate boundary.
  const std::u16string pair = u"\U0001F600";
  // The cut is counted in UTF-16 units. With kRowChars-1 'a's, the pair's second half would fall
  // past the limit, so the whole pair is dropped and the row is one unit short. With kRowChars-2
  // 'a's, the pair fits exactly and only "b" is cut.
  const struct {
    const char* name;
    std::u16string item;
    std::u16string row;
  } cases[] = {
      {"short", u"こんにちは", u"こんにちは"},
      {"empty", u"", u""},
      {"exactly the limit", full, full},
      {"one over", full + u"x", full + u"…"},
      {"60 KB line", std::u16string(30000, u'漢'), std::u16string(kRowChars, u'漢') + u"…"},
      {"pair across the cut", std::u16string(kRowChars - 1, u'a') + pair + u"b",
       std::u16string(kRowChars - 1, u'a') + u"…"},
      {"pair before the cut", std::u16string(kRowChars - 2, u'a') + pair + u"b",
       std::u16string(kRowChars - 2, u'a') + pair + u"…"},
      {"NUL", std::u16string(u"a\0b", 3), u"a\u2400b"},
  };
  // `name` labels each case in the failure output.
  for (const auto& c : cases) {
    EXPECT_EQ(RowText(c.item), c.row) << c.name;
  }
}

}  // namespace
}  // namespace mirune
