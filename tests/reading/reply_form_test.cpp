// SPDX-License-Identifier: GPL-3.0-or-later
#include "reading/reply_form.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/cp932.h"
#include "common/utf.h"
#include "core/poster_details.h"

namespace mirune {
namespace {

// The page is compared whole after CP932 encoding, so any change to the form's markup, spacing or
// attribute order fails here. The ACTION is the base address with program/comment.php3 appended.
// The name's quote and ampersand become &quot; and &amp; between its CP932 bytes. The password's <
// and > become &lt; and &gt;. The empty last field is written as VALUE="" with no placeholder
// attribute. The page ends with CR LF.
TEST(ReplyFormTest, PageIsByteForByteInCp932) {
  const ReplyFormValues values{
      u"http://bbs.test/", u"hikoshima", u"123456", u"太郎\"&花子", u"p<w>",
      u"taro@example.jp",  u""};
  const std::string expected =
      "<html><FORM METHOD=\"POST\" ACTION=\"http://bbs.test/program/comment.php3\">"
      "<INPUT TYPE=\"hidden\" NAME=\"room_name\" VALUE=\"hikoshima\" > "
      "<INPUT TYPE=\"hidden\" NAME=\"num\" VALUE=\"123456\" > "
      "<TABLE border=\"0\" cellpadding=\"2\" cellspacing=\"0\"><TBODY><TR></TABLE>"
      "<TABLE><TD><TEXTAREA NAME=\"msg\" cols=\"90\" rows=\"7\" wrap='virtual'></TEXTAREA></TD>"
      "</TR></table><table><TR>"
      "<TD><INPUT TYPE=\"text\" NAME=\"name\" "
      "VALUE=\"\x91\xbe\x98\x59&quot;&amp;\x89\xd4\x8e\x71\"></TD>"
      "<TD><INPUT TYPE=\"password\" NAME=\"passwd\" VALUE=\"p&lt;w&gt;\"></TD>"
      "<TD><INPUT TYPE=\"text\" NAME=\"mail\" VALUE=\"taro@example.jp\"></TD>"
      "<TD><INPUT TYPE=\"text\" NAME=\"url\" VALUE=\"\"></TD></TR>"
      "<TR><TD colspan=\"2\" align=\"center\"><INPUT TYPE=\"submit\" VALUE=\"hikoshima"
      "\x82\xc9\x94\xad\x8c\xbe\x82\xb7\x82\xe9\"> "
      "<INPUT TYPE=\"reset\" VALUE=\"\x83\x8a\x83\x5a\x83\x62\x83\x67\"></TD>"
      "</TR></FORM></TBODY></TABLE></html>\r\n";
  // ASSERT rather than EXPECT, so a failed encoding stops the test before comparing bytes that
  // were never produced.
  const EncodeResult encoded = EncodeCp932(BuildReplyForm(values));
  ASSERT_TRUE(encoded.ok);
  EXPECT_EQ(encoded.bytes, expected);
}

// A field still holding its placeholder (nobody saved the details) goes
// with the empty value and the placeholder as a hint only; the page then
// says where the details are set. Saved details, even empty ones, are
// written as they are and the page has no note.
TEST(ReplyFormTest, PlaceholderFieldsAreSentEmpty) {
  // The note is looked for as a substring, so only its presence matters and not where the page
  // puts it.
  const std::u16string note = kWhereToSetDetails;
  const struct {
    const char* name;
    PosterFields poster;
    std::vector<std::u16string> inputs;  // the four poster inputs, in order
    // Whether the page must hold the note. In these cases it does exactly when some poster field
    // still holds its placeholder, as in the second case where only the name was saved.
    bool note;
  } cases[] = {
      {"every field a placeholder",
       PlaceholderFields(),
       {u"NAME=\"name\" VALUE=\"\" placeholder=\"変更してください\"",
        u"NAME=\"passwd\" VALUE=\"\" placeholder=\"未記入\"",
        u"NAME=\"mail\" VALUE=\"\" placeholder=\"メールアドレス\"",
        u"NAME=\"url\" VALUE=\"\" placeholder=\"任意です\""},
       true},
      {"only the name saved",
       {u"太郎", kPlaceholderPass, kPlaceholderMail, kPlaceholderHomepage},
       {u"NAME=\"name\" VALUE=\"太郎\">", u"NAME=\"passwd\" VALUE=\"\" placeholder=\"未記入\"",
        u"NAME=\"mail\" VALUE=\"\" placeholder=\"メールアドレス\"",
        u"NAME=\"url\" VALUE=\"\" placeholder=\"任意です\""},
       true},
      {"saved empty details",
       {u"", u"", u"", u""},
       {u"NAME=\"name\" VALUE=\"\">", u"NAME=\"passwd\" VALUE=\"\">", u"NAME=\"mail\" VALUE=\"\">",
        u"NAME=\"url\" VALUE=\"\">"},
       false},
      {"a placeholder text inside a longer value is a value",
       {u"変更してください!", u"pw", u"m", u"u"},
       {u"NAME=\"name\" VALUE=\"変更してください!\">", u"NAME=\"passwd\" VALUE=\"pw\">",
        u"NAME=\"mail\" VALUE=\"m\">", u"NAME=\"url\" VALUE=\"u\">"},
       false},
  };
  // The address, room and number stay fixed, so only the four poster fields differ between cases.
  for (const auto& c : cases) {
    const ReplyFormValues values{u"http://bbs.test/", u"hikoshima",  u"123456",
                                 c.poster.handle,     c.poster.pass, c.poster.mail,
                                 c.poster.homepage};
    const std::u16string page = BuildReplyForm(values);
    for (const std::u16string& input : c.inputs) {
      // A saved field's expected text ends in ">" right after the value, which proves no
      // placeholder attribute follows it. A placeholder field's expected text carries the hint
      // after an empty value.
      EXPECT_NE(page.find(input), std::u16string::npos) << c.name << ": " << ToUtf8(input);
    }
    EXPECT_EQ(page.find(note) != std::u16string::npos, c.note) << c.name;
    // Every page must still encode, including pages that carry Japanese placeholder hints.
    EXPECT_TRUE(EncodeCp932(page).ok) << c.name;
  }
}

// Settings read from a file with a byte that did not decode still give a
// page that can be written, so WB2 never falls back on an older thread's form.
TEST(ReplyFormTest, UndecodableCharacterInAValueCanStillBeWritten) {
  // U+FFFD stands in the name and password as it would after a settings line failed to decode.
  const ReplyFormValues values{u"http://bbs.test/", u"hikoshima", u"654321", u"太\uFFFD郎",
                               u"\uFFFD",           u"",          u""};
  const EncodeResult encoded = EncodeCp932(BuildReplyForm(values));
  ASSERT_TRUE(encoded.ok);
  EXPECT_NE(encoded.bytes.find("NAME=\"num\" VALUE=\"654321\""), std::string::npos);
  // Each U+FFFD is written as a single "?". In the name it sits between the other characters'
  // bytes, and the rest of the page is still produced.
  EXPECT_NE(encoded.bytes.find("NAME=\"name\" VALUE=\"\x91\xbe?\x98\x59\""), std::string::npos);
  EXPECT_NE(encoded.bytes.find("NAME=\"passwd\" VALUE=\"?\""), std::string::npos);
}

// An empty thread number gives the help page for all three origins, so it is tested before the
// origin is looked at. Only with a number does the origin choose among the list, radio and
// reply-form rules.
TEST(ReplyFormTest, LowerPaneRulesInOrder) {
  const struct {
    std::u16string bbs_number;
    PageOrigin status;
    LowerPaneRule rule;
  } cases[] = {
      {u"", PageOrigin::kOther, LowerPaneRule::kHelpPage},
      {u"", PageOrigin::kList, LowerPaneRule::kHelpPage},
      {u"", PageOrigin::kRolling, LowerPaneRule::kHelpPage},
      {u"123456", PageOrigin::kList, LowerPaneRule::kAfterList},
      {u"123456", PageOrigin::kRolling, LowerPaneRule::kAfterRadio},
      {u"123456", PageOrigin::kOther, LowerPaneRule::kReplyForm},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChooseLowerPaneRule(c.bbs_number, c.status), c.rule);
  }
}

TEST(ReplyFormTest, TitleBoxSkipsTheReadersOwnPages) {
  // Only the exact names wb1.htm and default.htm are blanked. "WB1.htm" is kept, so the match is
  // case-sensitive.
  EXPECT_EQ(TitleForUrlBox(u"wb1.htm"), u"");
  EXPECT_EQ(TitleForUrlBox(u"default.htm"), u"");
  EXPECT_EQ(TitleForUrlBox(u"WB1.htm"), u"WB1.htm");
  EXPECT_EQ(TitleForUrlBox(u"彦島スレッド"), u"彦島スレッド");
}

}  // namespace
}  // namespace mirune
