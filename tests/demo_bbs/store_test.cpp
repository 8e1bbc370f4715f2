// SPDX-License-Identifier: GPL-3.0-or-later
// The board: search windows, post order, limits, the seed board and the
// state file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/demo_bbs/bbs_store.h"
#include "tools/demo_bbs/civil_time.h"
#include "tools/demo_bbs/seed.h"
#include "tools/demo_bbs/state_file.h"

namespace mirune::demo_bbs {
namespace {

// Builds a post with a fixed name, two empty fields and the given message, so only the message
// differs from one test to the next.
PostInput Input(std::u16string msg) { return PostInput{u"名前", u"", u"", std::move(msg)}; }

// hikoshima: A (Jan 10, Jan 12), B (Jan 14, Jan 15 10:00); ube: C (Jan 15 9:00).
class BoardTest : public ::testing::Test {
 protected:
  // The dereferences assume every CreateThread succeeds on the empty store. B's last comment (Jan
  // 15 10:00) is later than C's only post (Jan 15 9:00), which sets the order of a joint search.
  void SetUp() override {
    a_ = *store_.CreateThread("hikoshima", u"A", Input(u"a1"), {2001, 1, 10, 8, 0, 0});
    store_.AddComment("hikoshima", a_, Input(u"a2"), {2001, 1, 12, 8, 0, 0});
    b_ = *store_.CreateThread("hikoshima", u"B", Input(u"b1 漢字"), {2001, 1, 14, 8, 0, 0});
    store_.AddComment("hikoshima", b_, Input(u"b2"), {2001, 1, 15, 10, 0, 0});
    c_ = *store_.CreateThread("ube", u"C", Input(u"c1"), {2001, 1, 15, 9, 0, 0});
  }

  // Reduces Search's hits to thread numbers, keeping Search's order. With `all` true a thread must
  // hold every word; with false any one word is enough, as SearchKeywords shows.
  std::vector<int> Hits(std::vector<std::string> rooms, int from, int to,
                        std::vector<std::u16string> words = {}, bool all = true) {
    std::vector<int> numbers;
    for (const SearchHit& h : store_.Search(rooms, from, to, words, all)) {
      numbers.push_back(h.thread->number);
    }
    return numbers;
  }

  BbsStore store_;
  int a_ = 0, b_ = 0, c_ = 0;
};

TEST_F(BoardTest, SearchTakesThreadsWithCommentsInTheWindowLatestFirst) {
  struct Case {
    std::vector<std::string> rooms;
    int from, to;
    std::vector<int> expected;
  };
  // Windows are YYYYMMDD integers. A thread matches when one of its comments falls inside the
  // window, not its first post: for 20010111..20010113 only A's Jan 12 comment lies inside, so A
  // alone is returned. 20010113 alone holds no comment, so it returns nothing.
  const std::vector<Case> cases = {
      {{"hikoshima"}, 20010115, 20010115, {b_}},
      {{"hikoshima"}, 20010110, 20010115, {b_, a_}},
      {{"hikoshima"}, 20010111, 20010113, {a_}},
      {{"hikoshima"}, 20010113, 20010113, {}},
      {{"hikoshima"}, 20010116, 20010110, {}},  // start after end
      {{"ube"}, 20010101, 20011231, {c_}},
      {{"hikoshima", "ube"}, 20010115, 20010115, {b_, c_}},
      {{"mono"}, 20010101, 20011231, {}},
  };
  for (const Case& c : cases) {
    // Only the first room and the start date go into the failure message.
    EXPECT_EQ(Hits(c.rooms, c.from, c.to), c.expected) << c.rooms[0] << " " << c.from;
  }
  // The entry's time is the thread's latest comment inside the window.
  const auto hits = store_.Search({"hikoshima"}, 20010110, 20010114, {}, true);
  // In 20010110..20010114, B's Jan 15 comment is outside the window. B's entry therefore carries
  // its Jan 14 08:00 post, which still ranks B above A's Jan 12 comment.
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].last_in_window, (DateTime{2001, 1, 14, 8, 0, 0}));
}

TEST_F(BoardTest, SearchKeywords) {
  EXPECT_EQ(Hits({"hikoshima"}, 20010101, 20011231, {u"漢字"}), std::vector<int>{b_});
  EXPECT_EQ(Hits({"hikoshima"}, 20010101, 20011231, {u"漢字", u"a2"}), std::vector<int>{});
  EXPECT_EQ(Hits({"hikoshima"}, 20010101, 20011231, {u"漢字", u"a2"}, false),
            (std::vector<int>{b_, a_}));
}

TEST_F(BoardTest, PostsGetStrictlyLaterTimesAndMoveTheThreadUp) {
  const DateTime clock{2001, 1, 15, 9, 30, 0};  // earlier than the latest post
  // The clock (9:30) is behind the newest post (10:00), so the result is the newest post plus one
  // second: 10:00:01.
  const DateTime t1 = store_.NextPostTime(clock);
  EXPECT_EQ(t1, (DateTime{2001, 1, 15, 10, 0, 1}));
  ASSERT_EQ(store_.AddComment("hikoshima", a_, Input(u"a3"), t1), PostOutcome::kStored);
  // Storing a3 at 10:00:01 raises the floor, so the same clock now gives 10:00:02. A clock later
  // than every post (Feb 1) is returned as it is.
  EXPECT_EQ(store_.NextPostTime(clock), (DateTime{2001, 1, 15, 10, 0, 2}));
  EXPECT_EQ(store_.NextPostTime({2001, 2, 1, 0, 0, 0}), (DateTime{2001, 2, 1, 0, 0, 0}));
  // The new comment makes A the thread with the latest post, so it moves ahead of B. A's comments
  // are numbered from 1, so a3 is number 3.
  const auto threads = store_.RoomThreads("hikoshima");
  ASSERT_EQ(threads.size(), 2u);
  EXPECT_EQ(threads[0]->number, a_);
  EXPECT_EQ(threads[0]->count(), 3);
  EXPECT_EQ(threads[0]->comments.back().number, 3);
}

TEST_F(BoardTest, RefusedPostsChangeNothing) {
  const DateTime at{2001, 1, 16, 0, 0, 0};
  EXPECT_EQ(store_.AddComment("nowhere", a_, Input(u"x"), at), PostOutcome::kNoSuchRoom);
  // The thread must belong to the named room: A's number sent to "ube" is refused like an unknown
  // number.
  EXPECT_EQ(store_.AddComment("ube", a_, Input(u"x"), at), PostOutcome::kNoSuchThread);
  EXPECT_EQ(store_.AddComment("hikoshima", 999999, Input(u"x"), at), PostOutcome::kNoSuchThread);
  PostOutcome outcome = PostOutcome::kStored;
  EXPECT_FALSE(store_.CreateThread("nowhere", u"t", Input(u"x"), at, &outcome));
  EXPECT_EQ(outcome, PostOutcome::kNoSuchRoom);
  // `at` is later than every stored post, so getting it back unchanged shows that the refusals
  // moved no post time forward.
  EXPECT_EQ(store_.NextPostTime(at), at);  // no post time was used up
  EXPECT_EQ(store_.FindThread("hikoshima", a_)->count(), 2);
  EXPECT_EQ(store_.threads().size(), 3u);
}

TEST_F(BoardTest, ThreadsAndRoomsHaveLimits) {
  DateTime at{2001, 2, 1, 0, 0, 0};
  // A starts with two comments, so counting from 2 fills it exactly to kMaxCommentsPerThread.
  // Likewise "ube" starts with one thread, so the loop from 1 fills it to kMaxThreadsPerRoom.
  for (std::size_t i = 2; i < kMaxCommentsPerThread; ++i) {
    ASSERT_EQ(store_.AddComment("hikoshima", a_, Input(u"x"), at), PostOutcome::kStored);
  }
  EXPECT_EQ(store_.AddComment("hikoshima", a_, Input(u"x"), at), PostOutcome::kThreadFull);
  EXPECT_EQ(store_.FindThread("hikoshima", a_)->count(), static_cast<int>(kMaxCommentsPerThread));
  for (std::size_t i = 1; i < kMaxThreadsPerRoom; ++i) {
    ASSERT_TRUE(store_.CreateThread("ube", u"t", Input(u"x"), at));
  }
  PostOutcome outcome = PostOutcome::kStored;
  EXPECT_FALSE(store_.CreateThread("ube", u"t", Input(u"x"), at, &outcome));
  EXPECT_EQ(outcome, PostOutcome::kRoomFull);
}

TEST(SeedStore, FourThreadsPerRoomAndTodayEverywhereButHeike) {
  const DateTime now{2001, 1, 20, 12, 0, 0};
  BbsStore store;
  SeedStore(store, now);
  // The seed numbers its threads consecutively from kFirstThreadNumber, four per room, in kRooms
  // order.
  int number = BbsStore::kFirstThreadNumber;
  for (std::string_view room : kRooms) {
    ASSERT_EQ(store.RoomThreads(room).size(), 4u) << room;
    for (int i = 0; i < 4; ++i) EXPECT_NE(store.FindThread(room, number++), nullptr) << room;
    const auto today = store.Search({std::string(room)}, 20010120, 20010120, {}, true);
    EXPECT_EQ(today.size(), room == "heike" ? 0u : 2u) << room;
    // Seeded posts for today never lie after the given clock.
    for (const SearchHit& h : today) EXPECT_LE(ToSeconds(h.last_in_window), ToSeconds(now));
  }
  // The same clock gives the same board.
  BbsStore again;
  SeedStore(again, now);
  // Comparing the saved text shows that seeding depends only on the clock.
  EXPECT_EQ(SaveState(again), SaveState(store));
}

TEST(StateFile, KeepsTheBoardAcrossSaveAndLoad) {
  BbsStore store;
  SeedStore(store, {2001, 1, 20, 12, 0, 0});
  // The title and message carry a tab, a backslash, a newline, a carriage return, non-ASCII
  // symbols, a quote and an ampersand, which the state file must keep through saving and loading.
  const int n =
      *store.CreateThread("rail", u"tab\there", Input(u"a\\b\nc\r～①\"&"), {2001, 1, 20, 12, 0, 1});
  const std::string saved = SaveState(store);
  const std::optional<BbsStore> loaded = LoadState(saved);
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(SaveState(*loaded), saved);
  EXPECT_EQ(loaded->FindThread("rail", n)->comments[0].msg, u"a\\b\nc\r～①\"&");
  EXPECT_EQ(loaded->FindThread("rail", n)->title, u"tab\there");
  // Numbers and post times carry on after the loaded board.
  BbsStore next = *LoadState(saved);
  // After loading, the next thread takes n + 1. An early clock gives one second after the newest
  // loaded post (12:00:01), that is 12:00:02.
  EXPECT_EQ(*next.CreateThread("rail", u"t", Input(u"x"), next.NextPostTime({2001, 1, 1, 0, 0, 0})),
            n + 1);
  EXPECT_EQ(next.FindThread("rail", n + 1)->comments[0].posted, (DateTime{2001, 1, 20, 12, 0, 2}));
}

TEST(StateFile, RefusesOtherFiles) {
  // The texts are, in order: empty, an unknown first line, a comment before any thread, an unknown
  // room, a thread with no comment, month 13, and one thread number used in two rooms.
  const std::string cases[] = {
      "",
      "something else\n",
      "demo-bbs-state 1\nC\t2001/01/20 9:05:03\tn\t\t\tm\n",  // a comment without thread
      "demo-bbs-state 1\nT\tnowhere\t200001\tt\nC\t2001/01/20 9:05:03\tn\t\t\tm\n",
      "demo-bbs-state 1\nT\tube\t200001\tt\n",  // a thread without comment
      "demo-bbs-state 1\nT\tube\t200001\tt\nC\t2001/13/20 9:05:03\tn\t\t\tm\n",
      "demo-bbs-state 1\nT\tube\t200001\tt\nC\t2001/01/20 9:05:03\tn\t\t\tm\n"
      "T\tmono\t200001\tt\nC\t2001/01/20 9:05:03\tn\t\t\tm\n",  // number twice
  };
  for (const std::string& text : cases) EXPECT_FALSE(LoadState(text).has_value()) << text;
}

}  // namespace
}  // namespace mirune::demo_bbs

namespace mirune::demo_bbs {
namespace {

// The long threads for the reading aids: 1,000 comments with 300 anchors
// (some ranges) and 20 holding the mute word; the seed board stays as it
// was.
TEST(SeedLongThreads, AThousandCommentsWithAnchorsAfterTheSeedBoard) {
  const DateTime now{2001, 2, 3, 12, 0, 0};
  BbsStore store;
  SeedStore(store, now);
  // SeedLongThreads appends after the seeded threads, so the long threads sit at index `seeded`
  // and `seeded + 1`.
  const std::size_t seeded = store.threads().size();
  SeedLongThreads(store, now);
  ASSERT_EQ(store.threads().size(), seeded + 2);
  const Thread& thread = store.threads()[seeded];
  EXPECT_EQ(thread.room, "hikoshima");
  ASSERT_EQ(thread.count(), 1000);
  EXPECT_EQ(store.threads()[seeded + 1].count(), 30);
  int anchors = 0, ranges = 0, muted = 0;
  for (const Comment& c : thread.comments) {
    // An anchor is a message that begins with ">>". A range is an anchor that also contains "-".
    anchors += c.msg.rfind(u">>", 0) == 0;
    ranges += c.msg.find(u"-") != std::u16string::npos && c.msg.rfind(u">>", 0) == 0;
    muted += c.msg.find(kLongThreadMuteWord) != std::u16string::npos;
  }
  EXPECT_EQ(anchors, 300);
  EXPECT_EQ(ranges, 10);
  EXPECT_EQ(muted, 20);
  // Twelve days before: nothing of today's lists changes.
  EXPECT_LT(ToSeconds(thread.last_posted()), ToSeconds(DateTime{2001, 1, 24, 0, 0, 0}));
}

}  // namespace
}  // namespace mirune::demo_bbs
