// SPDX-License-Identifier: GPL-3.0-or-later
// The site's programs as the reader uses them: read a room, read a thread,
// post a reply in CP932, search for today.
#include <glib.h>
#include <gtest/gtest.h>

#include <string>

#include "common/cp932.h"
#include "tools/demo_bbs/bbs_site.h"
#include "tools/demo_bbs/civil_time.h"
#include "tools/demo_bbs/pages.h"
#include "tools/demo_bbs/seed.h"

namespace mirune::demo_bbs {
namespace {

const DateTime kNow{2001, 1, 20, 12, 0, 0};
// Today's window for hikoshima, with the first and last day both 2001/01/20.
const char kTodayQuery[] =
    "/program/search_exec.php3?room_name=hikoshima&room_name_hikoshima=ON&all_text=&kwd="
    "&method=AND&days=3&date2=1&by=2001&bm=01&bd=20&ay=2001&am=01&ad=20";

// CP932 bytes, every one but letters, digits and "-._~" percent-encoded.
std::string FormValue(std::u16string_view text) {
  // EncodeCp932 runs first, so the escaped bytes are CP932, not UTF-8. g_uri_escape_string returns
  // memory the caller owns, which is freed with g_free once copied.
  gchar* escaped = g_uri_escape_string(EncodeCp932(text).bytes.c_str(), nullptr, FALSE);
  std::string out = escaped;
  g_free(escaped);
  return out;
}

class SiteTest : public ::testing::Test {
 protected:
  // Counts each call of the save callback, so tests can check how many times the board was saved.
  SiteTest() : clock_(kNow), site_(Seeded(), clock_, [this](const BbsStore&) { ++saves_; }) {}

  static BbsStore Seeded() {
    BbsStore store;
    SeedStore(store, kNow);
    return store;
  }

  // GET requests carry no content type and no body.
  HttpResponse Get(const std::string& target) { return site_.Handle({"GET", target, "", ""}); }
  std::u16string Page(const std::string& target) { return DecodeCp932(Get(target).body); }
  HttpResponse Post(const std::string& path, const std::string& body,
                    const std::string& type = "application/x-www-form-urlencoded") {
    return site_.Handle({"POST", path, type, body});
  }
  // Everything a reader could see of hikoshima.
  std::string Snapshot() {
    // Collects the raw bytes of the room page, today's search and threads 200021 to 200024, so any
    // stored change shows up as a difference.
    std::string all = Get("/hikoshima/").body + Get(kTodayQuery).body;
    for (int n = 200021; n <= 200024; ++n)
      all += Get("/hikoshima/" + std::to_string(n) + ".html").body;
    return all;
  }

  FixedClock clock_;
  int saves_ = 0;
  // site_ is declared after clock_ and saves_, so both exist when it is built.
  BbsSite site_;
};

TEST_F(SiteTest, PagesAreCp932Html) {
  for (const char* target :
       {"/", "/hikoshima/", "/hikoshima/200021_3.html", "/hikoshima/200021.html", kTodayQuery,
        "/program/new_sl.php3?room_name=hofu", "/radio/", "/radio/other/listen.html",
        "/search/search.htm"}) {
    const HttpResponse r = Get(target);
    EXPECT_EQ(r.status, 200) << target;
    EXPECT_EQ(r.content_type, "text/html; charset=Shift_JIS") << target;
    const std::u16string text = DecodeCp932(r.body);
    // No U+FFFD after decoding and the same bytes after encoding again mean each page is valid
    // CP932 that round-trips exactly.
    EXPECT_EQ(text.find(u'\uFFFD'), std::u16string::npos) << target;
    EXPECT_EQ(EncodeCp932(text).bytes, r.body) << target;
  }
  EXPECT_NE(Page("/").find(u"<a href=\"hikoshima/\">彦熱</a>"), std::u16string::npos);
  EXPECT_NE(Page("/hikoshima/").find(u"防熱"), std::u16string::npos);
}

TEST_F(SiteTest, ThreadAddressesWithAnyCountShowTheThreadAsItIsNow) {
  const std::u16string now = Page("/hikoshima/200021_3.html");
  EXPECT_NE(now.find(u"投稿番号 3"), std::u16string::npos);
  // A count after the underscore, or none at all, never picks an older state: each form shows the
  // current three comments.
  EXPECT_EQ(Page("/hikoshima/200021_1.html"), now);
  EXPECT_EQ(Page("/hikoshima/200021.html"), now);
  // An unknown thread, an unknown room, a five-digit number, a non-numeric count, a wrong suffix,
  // a trailing path and an unknown program each give 404.
  for (const char* target :
       {"/hikoshima/200001.html", "/nowhere/", "/hikoshima/20002.html", "/hikoshima/200021_x.html",
        "/hikoshima/200021_3.htm", "/hikoshima/200021_3.html/x", "/program/other.php3"}) {
    EXPECT_EQ(Get(target).status, 404) << target;
  }
  const HttpResponse bare = Get("/hikoshima");
  // A room without its trailing slash is redirected to the slash form.
  EXPECT_EQ(bare.status, 301);
  EXPECT_EQ(bare.location, "/hikoshima/");
}

TEST_F(SiteTest, SearchWindowPerRoom) {
  const std::string base = "/program/search_exec.php3?all_text=&kwd=&method=AND&days=3&date2=1";
  auto query = [&](const std::string& room, const std::string& from, const std::string& to) {
    // bd is the first day and ad the last, both in January 2001.
    return "/program/search_exec.php3?room_name=" + room + "&room_name_" + room +
           "=ON&all_text=&kwd=&method=AND&days=3&date2=1&by=2001&bm=01&bd=" + from +
           "&ay=2001&am=01&ad=" + to;
  };
  auto entries = [&](const std::string& target) {
    const std::u16string page = Page(target);
    std::size_t n = 0;
    for (std::size_t at = page.find(u"●"); at != std::u16string::npos;
         at = page.find(u"●", at + 1)) {
      ++n;
    }
    return n;
  };
  // The seed board: threads with comments 9, 7 and 3 days ago; 2 days ago
  // and yesterday; yesterday and today; today.
  EXPECT_EQ(entries(query("hikoshima", "20", "20")), 2u);
  // With kNow on the 20th, the 19th adds the thread with comments two days ago and yesterday,
  // giving 3. The 17th, three days ago, matches only the first thread. The 15th and 16th fall
  // between the 13th (seven days ago) and the 17th, so they match nothing.
  EXPECT_EQ(entries(query("hikoshima", "19", "20")), 3u);
  EXPECT_EQ(entries(query("hikoshima", "17", "17")), 1u);
  EXPECT_EQ(entries(query("hikoshima", "01", "31")), 4u);
  EXPECT_EQ(entries(query("hikoshima", "15", "16")), 0u);
  // heike has no comment today, so it gets the no-results line.
  EXPECT_EQ(entries(query("heike", "20", "20")), 0u);
  EXPECT_NE(Page(query("heike", "20", "20")).find(kNoResults), std::u16string::npos);
  // mono's answer links its thread with the comment count, here 2.
  EXPECT_NE(Page(query("mono", "20", "20")).find(u"../mono/200004_2.html"), std::u16string::npos);
  // No room clause or no dates: an error page, still status 200.
  for (const std::string& bad : {base + "&by=2001&bm=01&bd=20&ay=2001&am=01&ad=20",
                                 query("hikoshima", "32", "20"), query("hikoshima", "", "")}) {
    // A day of 32 counts as a bad date, just like the empty days.
    const HttpResponse r = Get(bad);
    EXPECT_EQ(r.status, 200) << bad;
    EXPECT_NE(DecodeCp932(r.body).find(u"エラー"), std::u16string::npos) << bad;
    EXPECT_EQ(DecodeCp932(r.body).find(u"●"), std::u16string::npos) << bad;
  }
}

TEST_F(SiteTest, ACommentIsReadBackIntactAndMovesTheAddressAndTodaysAnswer) {
  // The message has characters CP932 holds but ASCII does not, plus quotes, an ampersand and a tag
  // to be escaped.
  const std::u16string msg = u"漢字～①\"引用\" & <b>";
  const std::u16string before = Page(kTodayQuery);
  // Both the message and the name are sent as percent-encoded CP932, as the form would send them.
  const std::string body = "room_name=hikoshima&num=200022&msg=" + FormValue(msg) +
                           "&name=" + FormValue(u"もも") + "&passwd=x&mail=&url=";
  const HttpResponse r = Post("/program/comment.php3", body);
  EXPECT_EQ(r.status, 200);
  const std::u16string answer = DecodeCp932(r.body);
  EXPECT_NE(answer.find(u"書き込みました"), std::u16string::npos);
  // Thread 200022 had three comments, so the answer links the new count, 4.
  EXPECT_NE(answer.find(u"../hikoshima/200022_4.html"), std::u16string::npos);
  // One accepted post leads to exactly one save.
  EXPECT_EQ(saves_, 1);

  const std::u16string thread = Page("/hikoshima/200022_4.html");
  EXPECT_NE(thread.find(u"投稿番号 4　名前：<b>もも</b>　投稿日：2001/01/20 12:00:00"),
            std::u16string::npos);
  EXPECT_NE(thread.find(u"漢字～①&quot;引用&quot; &amp; &lt;b&gt;"), std::u16string::npos);
  EXPECT_NE(Page("/hikoshima/").find(u"<a href=\"../hikoshima/200022_4.html\""),
            std::u16string::npos);
  const std::u16string after = Page(kTodayQuery);
  // The first 20 characters are the bullet and the full date and time of the newest entry. They
  // must now show the post's time.
  EXPECT_NE(after.substr(after.find(u"●"), 20), before.substr(before.find(u"●"), 20));
  EXPECT_EQ(after.substr(after.find(u"●"), 20), u"●2001/01/20 12:00:00");
  // A second post under the same fixed clock still changes the answer.
  ASSERT_EQ(Post("/program/comment.php3", "room_name=hikoshima&num=200021&msg=x").status, 200);
  // The fixed clock gave 12:00:00 to the first post, so this one is expected at 12:00:01.
  const std::u16string again = Page(kTodayQuery);
  EXPECT_EQ(again.substr(again.find(u"●"), 20), u"●2001/01/20 12:00:01");
}

TEST_F(SiteTest, RefusedPostsStoreNothing) {
  const std::string before = Snapshot();
  // The cases are an empty message, an unknown thread, another room's thread, an unknown room, two
  // messages that are too long, a body with no fields, a new thread with no title, and a new
  // thread in an unknown room.
  const std::pair<std::string, std::string> cases[] = {
      {"/program/comment.php3", "room_name=hikoshima&num=200021&msg="},
      {"/program/comment.php3", "room_name=hikoshima&num=200099&msg=x"},
      {"/program/comment.php3", "room_name=ube&num=200021&msg=x"},  // thread of another room
      {"/program/comment.php3", "room_name=nowhere&num=200021&msg=x"},
      {"/program/comment.php3", "room_name=hikoshima&num=200021&msg=" + std::string(5000, 'x')},
      {"/program/comment.php3", "room_name=hikoshima&num=200021&msg=" + std::string(40000, 'x')},
      {"/program/comment.php3", "garbage"},
      {"/program/new_sl.php3", "room_name=hikoshima&title=&msg=x"},
      {"/program/new_sl.php3", "room_name=nowhere&title=t&msg=x"},
  };
  for (const auto& [path, body] : cases) {
    const HttpResponse r = Post(path, body);
    // Refusals still return status 200 and show the error in the page.
    EXPECT_EQ(r.status, 200) << body.substr(0, 60);
    EXPECT_NE(DecodeCp932(r.body).find(u"エラー"), std::u16string::npos) << body.substr(0, 60);
  }
  // A multipart body is refused even when its fields are valid.
  EXPECT_NE(DecodeCp932(Post("/program/comment.php3", "room_name=hikoshima&num=200021&msg=x",
                             "multipart/form-data; boundary=x")
                            .body)
                .find(u"エラー"),
            std::u16string::npos);
  EXPECT_EQ(Snapshot(), before);
  // No save happened for any of the refused posts.
  EXPECT_EQ(saves_, 0);
}

TEST_F(SiteTest, NewThreadFormCreatesAThread) {
  const std::u16string form = Page("/program/new_sl.php3?room_name=hofu");
  EXPECT_NE(form.find(u"action=\"new_sl.php3\""), std::u16string::npos);
  EXPECT_NE(DecodeCp932(Get("/program/new_sl.php3?room_name=x").body).find(u"エラー"),
            std::u16string::npos);
  const HttpResponse r =
      Post("/program/new_sl.php3", "room_name=hofu&title=%90V%82%B5%82%A2&msg=hello&name=");
  const std::u16string answer = DecodeCp932(r.body);
  EXPECT_NE(answer.find(u"書き込みました"), std::u16string::npos);
  // The new thread gets 200033 with one comment.
  EXPECT_NE(answer.find(u"../hofu/200033_1.html"), std::u16string::npos);
  EXPECT_NE(
      Page("/hofu/").find(u"<a href=\"../hofu/200033_1.html\" target=\"_blank\">新しい (1)</a>"),
      std::u16string::npos);
}

TEST_F(SiteTest, RadioPlaylistsPointBackAtLoopback) {
  // The playlists take their port from set_port, not from a bound server.
  site_.set_port(8930);
  for (const char* path : {"/radio/ram/0.ram", "/radio/ram/9.ram", "/radio/host/show.ram"}) {
    const HttpResponse r = Get(path);
    EXPECT_EQ(r.status, 200) << path;
    EXPECT_EQ(r.content_type, "audio/x-pn-realaudio") << path;
    EXPECT_EQ(r.body.rfind("http://127.0.0.1:8930/radio/stream/", 0), 0u) << path;
    // The only newline is the last byte, so each playlist holds a single address.
    EXPECT_EQ(r.body.find('\n'), r.body.size() - 1) << path;
  }
  // Playlists 0 and 9 are served, but 10 is not found.
  EXPECT_EQ(Get("/radio/ram/10.ram").status, 404);
}

}  // namespace
}  // namespace mirune::demo_bbs
