// SPDX-License-Identifier: GPL-3.0-or-later
// Query strings and posted forms: decoding, the search query, the two
// posting forms' checks.
#include <gtest/gtest.h>

#include <string>

#include "tools/demo_bbs/form_fields.h"
#include "tools/demo_bbs/post_form.h"
#include "tools/demo_bbs/search_request.h"

namespace mirune::demo_bbs {
namespace {

FormFields Parse(const std::string& text) {
  auto form = FormFields::Parse(text);
  EXPECT_TRUE(form.has_value()) << text;
  return form.value_or(FormFields());
}

TEST(PercentDecode, BytesBlanksAndStrayPercents) {
  const std::pair<std::string, std::string> cases[] = {
      {"abc", "abc"},         {"a+b", "a b"},       {"%41%42", "AB"},
      {"%8a%bf", "\x8a\xbf"}, {"%2B%26%3D", "+&="}, {"100%", "100%"},
      {"%4", "%4"},           {"%zz1", "%zz1"},     {"%%41", "%A"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(PercentDecode(in), out) << in;
}

TEST(FormFields, DecodesCp932ValuesInOrder) {
  // あ 漢 ～ ① in CP932, then a double quote and an ampersand.
  const FormFields form = Parse("msg=%82%A0%8A%BF%81%60%87%40%22%26&name=&msg=second&flag");
  EXPECT_EQ(form.Get("msg"), u"あ漢～①\"&");
  EXPECT_EQ(form.Get("name"), u"");
  EXPECT_EQ(form.Get("flag"), u"");
  EXPECT_EQ(form.Count("msg"), 2u);
  EXPECT_FALSE(form.Get("url").has_value());
  // A byte that starts no CP932 character decodes to U+FFFD.
  EXPECT_EQ(Parse("x=%FF").Get("x"), u"\uFFFD");
}

TEST(FormFields, RefusesOversizedInput) {
  EXPECT_FALSE(FormFields::Parse(std::string(101, 'a'), 100).has_value());
  EXPECT_TRUE(FormFields::Parse(std::string(100, 'a'), 100).has_value());
  std::string many;
  for (int i = 0; i < 65; ++i) many += "a=1&";
  EXPECT_FALSE(FormFields::Parse(many).has_value());
}

const char kQuery[] =
    "room_name=hikoshima&room_name_hikoshima=ON&all_text=&kwd=&method=AND&days=3&date2=1"
    "&by=2001&bm=01&bd=10&ay=2001&am=01&ad=15";
const DateTime kToday{2001, 1, 15, 9, 30, 0};

TEST(SearchRequest, TheReadersQuery) {
  const SearchParse parse = ParseSearchRequest(Parse(kQuery), kToday);
  ASSERT_TRUE(parse.ok);
  EXPECT_EQ(parse.request.rooms, std::vector<std::string>{"hikoshima"});
  EXPECT_EQ(parse.request.from_key, 20010110);
  EXPECT_EQ(parse.request.to_key, 20010115);
  EXPECT_TRUE(parse.request.keywords.empty());
  EXPECT_TRUE(parse.request.match_all);
}

TEST(SearchRequest, RefusesQueriesWithoutRoomOrDates) {
  const std::string no_room =
      "all_text=&kwd=&method=AND&days=3&date2=1&by=2001&bm=01&bd=10&ay=2001&am=01&ad=15";
  const std::string cases[] = {
      no_room,
      "room_name=hikoshima&" + no_room,  // no room_name_<key>=ON
      "room_name=nowhere&room_name_nowhere=ON&" + no_room,
      "room_name=hofu&room_name_hofu=on&" + no_room,  // "ON" exactly
      // An empty last access gives empty start pieces.
      "room_name=hofu&room_name_hofu=ON&date2=1&by=&bm=&bd=&ay=2001&am=01&ad=15",
      "room_name=hofu&room_name_hofu=ON&date2=1&by=2001&bm=13&bd=10&ay=2001&am=01&ad=15",
      "room_name=hofu&room_name_hofu=ON&date2=1&by=2001&bm=1/&bd=5 &ay=2001&am=01&ad=15",
      "room_name=hofu&room_name_hofu=ON&date2=1&by=2001&bm=02&bd=30&ay=2001&am=03&ad=01",
      "room_name=hofu&room_name_hofu=ON&date2=0&days=x",
  };
  for (const std::string& q : cases) {
    const SearchParse parse = ParseSearchRequest(Parse(q), kToday);
    EXPECT_FALSE(parse.ok) << q;
    EXPECT_FALSE(parse.error.empty()) << q;
  }
}

TEST(SearchRequest, DaysWindowRoomsAndKeywords) {
  const SearchParse parse = ParseSearchRequest(
      Parse("room_name_ube=ON&room_name_mono=ON&days=3&kwd=%8A%BF+%81%40%82%A0&method=OR"),
      DateTime{2001, 3, 1, 0, 0, 0});
  ASSERT_TRUE(parse.ok) << std::string(parse.error.begin(), parse.error.end());
  EXPECT_EQ(parse.request.rooms, (std::vector<std::string>{"mono", "ube"}));
  EXPECT_EQ(parse.request.from_key, 20010227);
  EXPECT_EQ(parse.request.to_key, 20010301);
  EXPECT_EQ(parse.request.keywords, (std::vector<std::u16string>{u"漢", u"あ"}));
  EXPECT_FALSE(parse.request.match_all);
}

const std::string kGoodComment =
    "room_name=hikoshima&num=200021&msg=%8A%BF%0D%0Aline&name=&passwd=pw"
    "&mail=&url=";

TEST(CommentForm, AcceptsTheReplyForm) {
  const PostCheck check = CheckCommentForm(Parse(kGoodComment));
  ASSERT_TRUE(check.ok);
  EXPECT_EQ(check.request.room, "hikoshima");
  EXPECT_EQ(check.request.thread_number, 200021);
  EXPECT_EQ(check.request.input.msg, u"漢\nline");
  EXPECT_EQ(check.request.input.name, kAnonymous);
}

TEST(CommentForm, RefusesBadFields) {
  const std::string rest = "&name=a&passwd=&mail=&url=";
  const std::string cases[] = {
      "num=200021&msg=x" + rest,
      "room_name=nowhere&num=200021&msg=x" + rest,
      "room_name=HIKOSHIMA&num=200021&msg=x" + rest,
      "room_name=hikoshima&msg=x" + rest,
      "room_name=hikoshima&num=20002&msg=x" + rest,
      "room_name=hikoshima&num=20002a&msg=x" + rest,
      "room_name=hikoshima&num=200021&num=200022&msg=x" + rest,
      "room_name=hikoshima&num=200021" + rest,
      "room_name=hikoshima&num=200021&msg=+%0D%0A%81%40" + rest,  // blanks only
      "room_name=hikoshima&num=200021&msg=" + std::string(kMaxMessage + 1, 'x') + rest,
      "room_name=hikoshima&num=200021&msg=x&name=" + std::string(kMaxName + 1, 'n'),
      "room_name=hikoshima&num=200021&msg=x&name=a%0Ab",  // a break in a one-line field
      "room_name=hikoshima&num=200021&msg=a%00b" + rest,
      "room_name=hikoshima&num=200021&msg=%FF" + rest,  // no CP932 character
      "room_name=hikoshima&num=200021&msg=x&mail=a&mail=b",
  };
  for (const std::string& body : cases) {
    const PostCheck check = CheckCommentForm(Parse(body));
    EXPECT_FALSE(check.ok) << body;
    EXPECT_FALSE(check.error.empty()) << body;
  }
}

TEST(ThreadForm, NeedsATitle) {
  EXPECT_TRUE(CheckThreadForm(Parse("room_name=ube&title=t&msg=m")).ok);
  EXPECT_FALSE(CheckThreadForm(Parse("room_name=ube&title=&msg=m")).ok);
  EXPECT_FALSE(CheckThreadForm(Parse("room_name=ube&msg=m")).ok);
  EXPECT_FALSE(
      CheckThreadForm(Parse("room_name=ube&msg=m&title=" + std::string(kMaxTitle + 1, 't'))).ok);
}

}  // namespace
}  // namespace mirune::demo_bbs
