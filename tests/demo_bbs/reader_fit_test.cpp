// SPDX-License-Identifier: GPL-3.0-or-later
// The demo BBS against the reader's own code: its search query, its list
// page rewrite, its room fingerprint and its thread address cutting.
#include <gtest/gtest.h>

#include <string>

#include "common/cp932.h"
#include "common/utf.h"
#include "core/search_query.h"
#include "listing/list_page.h"
#include "reading/thread_address.h"
#include "tools/demo_bbs/bbs_site.h"
#include "tools/demo_bbs/civil_time.h"
#include "tools/demo_bbs/pages.h"
#include "tools/demo_bbs/seed.h"
#include "watch/update_check.h"

namespace mirune::demo_bbs {
namespace {

// This is only a prefix for addresses. Fetch hands each request straight to site_, so nothing
// listens on this port.
const std::u16string kBase = u"http://127.0.0.1:8930/";
const DateTime kNow{2001, 1, 20, 12, 0, 0};

class ReaderFitTest : public ::testing::Test {
 protected:
  // clock_ is declared before site_, so it is built first and site_ is given a finished clock.
  ReaderFitTest() : clock_(kNow), site_(Seeded(), clock_) {}
  static BbsStore Seeded() {
    BbsStore store;
    SeedStore(store, kNow);
    return store;
  }
  // GET of an address on kBase, as the reader's fetch decodes it.
  std::u16string Fetch(const std::u16string& address) {
    // rfind at 0 is a starts-with test. The part of the address after kBase becomes the request
    // target.
    EXPECT_EQ(address.rfind(kBase, 0), 0u);
    const std::string target = "/" + ToUtf8(address.substr(kBase.size()));
    return DecodeCp932(site_.Handle({"GET", target, "", ""}).body);
  }
  std::u16string TodaysAnswer(const char* room) {
    const std::u16string today = FormatDateTime(kNow);
    // Using the same date at both ends asks for today's window only.
    return Fetch(ComposeSearchQuery(kBase, Ascii16(room), today, today));
  }
  void Post(const std::string& body) {
    site_.Handle({"POST", "/program/comment.php3", "application/x-www-form-urlencoded", body});
  }

  FixedClock clock_;
  BbsSite site_;
};

TEST_F(ReaderFitTest, ListRewriteOfTheSearchAnswerKeepsExactlyTheEntries) {
  const std::u16string answer =
      Fetch(ComposeSearchQuery(kBase, u"hikoshima", u"2001/01/19 21:05:33", FormatDateTime(kNow)));
  const auto list = RewriteListPage(answer, kBase);
  ASSERT_TRUE(list.has_value());
  // rfind at 0 checks that the rewritten list opens with the newest entry right after the wrapper.
  EXPECT_EQ(list->rfind(u"<html>  <div>\n●2001/01/20 ", 0), 0u) << ToUtf8(*list);
  // Three threads: the two of today and the one of yesterday, each linked
  // absolutely.
  std::size_t entries = 0;
  for (std::size_t at = list->find(u"●"); at != std::u16string::npos;
       at = list->find(u"●", at + 1)) {
    const std::size_t link = list->find(u" <a href=\"", at);
    // link + 10 steps past the ten characters of ` <a href="`. The next kBase.size() + 10
    // characters must be kBase followed by "hikoshima/", which is also ten long.
    EXPECT_EQ(list->substr(link + 10, kBase.size() + 10), kBase + u"hikoshima/")
        << ToUtf8(list->substr(at, 80));
    ++entries;
  }
  EXPECT_EQ(entries, 3u);
  // The rewrite drops the target attributes, the small tags, the relative prefixes and the header
  // marker.
  for (const char16_t* gone : {u"target=", u"<small>", u"../", u"防熱"}) {
    EXPECT_EQ(list->find(gone), std::u16string::npos) << ToUtf8(gone);
  }
}

TEST_F(ReaderFitTest, ListRewriteOfARoomPageKeepsExactlyTheThreads) {
  const auto list = RewriteListPage(Fetch(kBase + u"ube/"), kBase);
  ASSERT_TRUE(list.has_value());
  // The space before > is where the dropped target attribute stood.
  EXPECT_EQ(list->rfind(u"<html>  <div>\n<a href=\"" + kBase + u"ube/200008_2.html\" >", 0), 0u)
      << ToUtf8(*list);
  EXPECT_EQ(list->find(u"target="), std::u16string::npos);
}

TEST_F(ReaderFitTest, RoomLinksCutIntoThreadNumberAndCount) {
  const std::u16string page = Fetch(kBase + u"hikoshima/");
  const std::u16string href = u"href=\"../";
  const std::size_t at = page.find(href);
  ASSERT_NE(at, std::u16string::npos);
  const std::size_t end = page.find(u'"', at + href.size());
  // The first room link is relative. Joined to kBase, it becomes the address the reader would cut.
  const std::u16string address = kBase + page.substr(at + href.size(), end - at - href.size());
  const ThreadAddress cut = CutThreadAddress(address);
  EXPECT_EQ(cut.thread_number, u"200024");
  EXPECT_EQ(cut.comment_count, 2);
  EXPECT_NE(Fetch(address).find(u"投稿番号"), std::u16string::npos);
  // What the 表示 button opens.
  EXPECT_NE(Fetch(kBase + u"hikoshima/200024.html").find(u"投稿番号 2"), std::u16string::npos);
}

TEST_F(ReaderFitTest, TheUpdateCheckSeesEachNewComment) {
  std::u16string stored = RoomFingerprint(TodaysAnswer("hikoshima"));
  // These 12 characters are the bullet, the ten characters of the date and a space.
  EXPECT_EQ(stored.substr(0, 12), u"●2001/01/20 ");
  // With no post in between, the fingerprint stays the same and no change is reported.
  EXPECT_FALSE(CheckRoom(stored, RoomFingerprint(TodaysAnswer("hikoshima"))).changed);
  // 200024 appears twice because a second post to the same thread must still move the fingerprint,
  // since each post takes a later time.
  for (const char* thread : {"200021", "200024", "200024"}) {
    Post(std::string("room_name=hikoshima&num=") + thread + "&msg=new");
    const RoomCheck check = CheckRoom(stored, RoomFingerprint(TodaysAnswer("hikoshima")));
    EXPECT_TRUE(check.changed) << thread;
    // The new entry becomes the stored one, so each round compares against the round before it.
    stored = check.entry;
  }
  // Other rooms, and the room without posts today, stay as they were.
  const std::u16string heike = RoomFingerprint(TodaysAnswer("heike"));
  const std::u16string ube = RoomFingerprint(TodaysAnswer("ube"));
  // The post comes after both fingerprints are taken, so any effect it had on other rooms would
  // show below.
  Post("room_name=hikoshima&num=200022&msg=again");
  EXPECT_EQ(RoomFingerprint(TodaysAnswer("heike")), heike);
  EXPECT_EQ(RoomFingerprint(TodaysAnswer("ube")), ube);
}

}  // namespace
}  // namespace mirune::demo_bbs
