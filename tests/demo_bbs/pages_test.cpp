// SPDX-License-Identifier: GPL-3.0-or-later
// The pages: the list header, the thread marker, the search entries,
// escaping and encoding. How the reader takes them apart: reader_fit_test.
#include "tools/demo_bbs/pages.h"

#include <gtest/gtest.h>

#include <string>

#include "common/cp932.h"

namespace mirune::demo_bbs {
namespace {

// Builds a post whose only filled fields are the first one and the message. The two fields between
// them stay empty.
PostInput Input(std::u16string msg) { return PostInput{u"名前", u"", u"", std::move(msg)}; }

class PagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The search test below expects this thread at 200001 and the next one at 200002. The title
    // <A&B> gives the pages something to escape.
    a_ = *store_.CreateThread("hikoshima", u"<A&B>", Input(u"a1"), {2001, 1, 10, 8, 0, 0});
    b_ = *store_.CreateThread("hikoshima", u"B", Input(u"b1"), {2001, 1, 15, 9, 5, 3});
    // This reply, at 21:05:33 on the 15th, is the latest time in b_, so b_'s search entry must
    // show it rather than 9:05:03. Its CRLF, tags, quotes and ampersand feed the escaping check in
    // the thread page test.
    store_.AddComment("hikoshima", b_, Input(u"b2\r\n<i>\"x\" & 'y'</i>"),
                      {2001, 1, 15, 21, 5, 33});
  }
  BbsStore store_;
  int a_ = 0, b_ = 0;
};

TEST_F(PagesTest, SearchAnswerEntriesStartWithTheLatestCommentTime) {
  const std::u16string page =
      SearchPage(store_.Search({"hikoshima"}, 20010101, 20010131, {}, true));
  // The link carries the thread number and then its comment count, _2 for b_'s two comments.
  EXPECT_NE(page.find(u"●2001/01/15 21:05:33 <a href=\"../hikoshima/200002_2.html\" "
                      u"target=\"_blank\">B (2)</a>"),
            std::u16string::npos);
  // Hours below ten carry no leading zero.
  EXPECT_NE(page.find(u"●2001/01/10 8:00:00 <a href=\"../hikoshima/200001_1.html\""),
            std::u16string::npos);
  // Entries come newest first, so b_ comes before a_.
  EXPECT_LT(page.find(u"21:05:33"), page.find(u"8:00:00"));
  // No answer: the header and the no-results line, and no "●" anywhere.
  const std::u16string none = SearchPage({});
  EXPECT_EQ(none.find(u"●"), std::u16string::npos);
  EXPECT_NE(none.find(kNoResults), std::u16string::npos);
}

TEST_F(PagesTest, ThreadPageMarksEveryCommentAndEscapesUserText) {
  const std::u16string page = ThreadPage(*store_.FindThread("hikoshima", b_));
  EXPECT_NE(page.find(u"投稿番号 1　"), std::u16string::npos);
  EXPECT_NE(page.find(u"投稿番号 2　"), std::u16string::npos);
  // The CRLF becomes one <br>, and each of & < > " ' becomes its entity.
  EXPECT_NE(page.find(u"b2<br>&lt;i&gt;&quot;x&quot; &amp; &#39;y&#39;&lt;/i&gt;"),
            std::u16string::npos);
  EXPECT_EQ(page.find(u"<i>"), std::u16string::npos);
  // The new-thread form is no thread page for the reader.
  EXPECT_EQ(NewThreadForm("hikoshima").find(u"投稿番号"), std::u16string::npos);
  EXPECT_EQ(PostedPage(*store_.FindThread("hikoshima", b_)).find(u"投稿番号"),
            std::u16string::npos);
}

TEST(HtmlEscape, EntitiesAndLineBreaks) {
  // \r\n, \n and \r each give a single <br>. Characters outside ASCII pass through unchanged.
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"a&b", u"a&amp;b"},     {u"<>", u"&lt;&gt;"},
      {u"\"'", u"&quot;&#39;"}, {u"a\r\nb\nc\rd", u"a<br>b<br>c<br>d"},
      {u"漢字～①", u"漢字～①"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(HtmlEscape(in), out);
}

TEST(EncodePage, Cp932WithStandInsForTheRest) {
  EXPECT_EQ(EncodePage(u"あ～①"), EncodeCp932(u"あ～①").bytes);
  // Characters CP932 cannot hold, here U+FFFD and é, come out as one "?" each.
  EXPECT_EQ(EncodePage(u"a\uFFFDb\u00E9"), "a?b?");
  // Decoding the encoded top page gives it back whole, which holds only if none of its characters
  // became "?".
  EXPECT_EQ(DecodeCp932(EncodePage(TopPage())), TopPage());  // all of it encodable
}

TEST(ListHeader, FirstMarkerIsFollowedBy246CharactersEndingInBlanks) {
  // A short subtitle and a 300-character one must leave the same length after the marker, so the
  // header pads or cuts the subtitle to fit.
  for (const std::u16string& subtitle : {std::u16string(u"short"), std::u16string(300, u'x')}) {
    const std::u16string header = ListHeader(u"タイトル", subtitle);
    const std::size_t e = header.find(u"防熱");
    ASSERT_NE(e, std::u16string::npos);
    // e + 2 steps past the two marker characters. For example, with the marker at 40, the header
    // must be 42 + kListHeaderFollowing long.
    EXPECT_EQ(header.size(), e + 2 + kListHeaderFollowing);
    EXPECT_EQ(header.substr(header.size() - 2), u"  ");
  }
}

}  // namespace
}  // namespace mirune::demo_bbs
