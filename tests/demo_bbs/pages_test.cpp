// The pages as the reader takes them apart: the list header cut, the thread
// marker, the search entries and their fingerprint, escaping and encoding.
#include "tools/demo_bbs/pages.h"

#include <gtest/gtest.h>

#include <string>

#include "common/cp932.h"

namespace mirune::demo_bbs {
namespace {

const std::u16string kBase = u"http://127.0.0.1:8930/";

void ReplaceAll(std::u16string& page, std::u16string_view what, std::u16string_view with,
                std::size_t extra = 0) {
  for (std::size_t at; (at = page.find(what)) != std::u16string::npos;) {
    page.replace(at, what.size() + extra, with);
  }
}

// What the reader's list command makes of a fetched page: everything up to
// 246 characters past the first "防熱" cut off, "../" made absolute,
// "<small>" removed, "target=" dropped with the eight characters after it.
std::u16string ListRewrite(const std::u16string& page) {
  const std::size_t e = page.find(u"防熱");
  const std::size_t start = e == std::u16string::npos ? 245 : e + 246;
  std::u16string out = u"<html>" + (start < page.size() ? page.substr(start) : u"");
  ReplaceAll(out, u"../", kBase);
  ReplaceAll(out, u"<small>", u"");
  ReplaceAll(out, u"target=", u"", 8);
  return out;
}

PostInput Input(std::u16string msg) { return PostInput{u"名前", u"", u"", std::move(msg)}; }

class PagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    a_ = *store_.CreateThread("hikoshima", u"<A&B>", Input(u"a1"), {2001, 1, 10, 8, 0, 0});
    b_ = *store_.CreateThread("hikoshima", u"B", Input(u"b1"), {2001, 1, 15, 9, 5, 3});
    store_.AddComment("hikoshima", b_, Input(u"b2\r\n<i>\"x\" & 'y'</i>"),
                      {2001, 1, 15, 21, 5, 33});
  }
  BbsStore store_;
  int a_ = 0, b_ = 0;
};

TEST_F(PagesTest, ListRewriteOfARoomPageKeepsExactlyTheList) {
  const std::u16string page = RoomPage("hikoshima", store_.RoomThreads("hikoshima"));
  const std::u16string list = ListRewrite(page);
  EXPECT_EQ(list.rfind(u"<html><div>\n<a href=\"" + kBase +
                           u"hikoshima/200002_2.html\" >B (2)</a> "
                           u"2001/01/15 21:05:33</small><br>\n<a href=\"" +
                           kBase + u"hikoshima/200001_1.html\" >&lt;A&amp;B&gt; (1)</a>",
                       0),
            0u)
      << std::string(list.begin(), list.end());
  EXPECT_EQ(list.find(u"防熱"), std::u16string::npos);
}

TEST_F(PagesTest, SearchAnswerEntriesStartWithTheLatestCommentTime) {
  const auto hits = store_.Search({"hikoshima"}, 20010101, 20010131, {}, true);
  const std::u16string page = SearchPage(hits);
  // The update check's fingerprint: 20 characters from the first "●".
  const std::size_t dot = page.find(u"●");
  ASSERT_NE(dot, std::u16string::npos);
  EXPECT_EQ(page.substr(dot, 20), u"●2001/01/15 21:05:33");
  EXPECT_NE(page.find(u"●2001/01/10 8:00:00 <a href=\"../hikoshima/200001_1.html\""),
            std::u16string::npos);
  EXPECT_EQ(ListRewrite(page).rfind(u"<html><div>\n●2001/01/15 21:05:33 <a href=\"" + kBase +
                                        u"hikoshima/200002_2.html\" >B (2)</a>",
                                    0),
            0u);
  // No answer: the header and the no-results line, and no "●" anywhere.
  const std::u16string none = SearchPage({});
  EXPECT_EQ(none.find(u"●"), std::u16string::npos);
  EXPECT_EQ(ListRewrite(none).rfind(u"<html><div>\n" + std::u16string(kNoResults), 0), 0u);
}

TEST_F(PagesTest, ThreadPageMarksEveryCommentAndEscapesUserText) {
  const std::u16string page = ThreadPage(*store_.FindThread("hikoshima", b_));
  EXPECT_NE(page.find(u"投稿番号 1　"), std::u16string::npos);
  EXPECT_NE(page.find(u"投稿番号 2　"), std::u16string::npos);
  EXPECT_NE(page.find(u"b2<br>&lt;i&gt;&quot;x&quot; &amp; &#39;y&#39;&lt;/i&gt;"),
            std::u16string::npos);
  EXPECT_EQ(page.find(u"<i>"), std::u16string::npos);
  // The new-thread form is no thread page for the reader.
  EXPECT_EQ(NewThreadForm("hikoshima").find(u"投稿番号"), std::u16string::npos);
  EXPECT_EQ(PostedPage(*store_.FindThread("hikoshima", b_)).find(u"投稿番号"),
            std::u16string::npos);
}

TEST(HtmlEscape, EntitiesAndLineBreaks) {
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"a&b", u"a&amp;b"},     {u"<>", u"&lt;&gt;"},
      {u"\"'", u"&quot;&#39;"}, {u"a\r\nb\nc\rd", u"a<br>b<br>c<br>d"},
      {u"漢字～①", u"漢字～①"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(HtmlEscape(in), out);
}

TEST(EncodePage, Cp932WithStandInsForTheRest) {
  EXPECT_EQ(EncodePage(u"あ～①"), EncodeCp932(u"あ～①").bytes);
  EXPECT_EQ(EncodePage(u"a\uFFFDb\u00E9"), "a?b?");
  EXPECT_EQ(DecodeCp932(EncodePage(TopPage())), TopPage());  // all of it encodable
}

TEST(ListHeader, FirstMarkerIsFollowedByExactly246CharactersBeforeTheList) {
  for (const std::u16string& subtitle : {std::u16string(u"short"), std::u16string(300, u'x')}) {
    const std::u16string header = ListHeader(u"タイトル", subtitle);
    const std::size_t e = header.find(u"防熱");
    ASSERT_NE(e, std::u16string::npos);
    EXPECT_EQ(header.size(), e + kListHeaderCut);
  }
}

}  // namespace
}  // namespace mirune::demo_bbs
