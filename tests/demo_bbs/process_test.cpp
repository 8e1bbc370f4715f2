// SPDX-License-Identifier: GPL-3.0-or-later
// The demo_bbs program as end-to-end tests start it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "tests/demo_bbs/listen_sockets.h"
#include "tests/e2e_support/demo_bbs_process.h"

namespace mirune {
namespace {

// Options for a server whose clock is fixed at 2001/01/20 12:00:00. state names the state file and
// stays empty unless a test wants the board kept.
DemoBbsProcess::Options FixedClock(std::string state = "") {
  DemoBbsProcess::Options options;
  options.clock = "2001/01/20 12:00:00";
  options.state_file = std::move(state);
  return options;
}

TEST(DemoBbsProcess, ServesJapanesePagesOnLoopbackAndLogsRequests) {
  DemoBbsProcess bbs(FixedClock());
  ASSERT_TRUE(bbs.ok()) << bbs.error();
  const std::string port = std::to_string(bbs.port());
  // The base URL is built on the loopback address from the port the process reported.
  EXPECT_EQ(bbs.base_url(), u"http://127.0.0.1:" + std::u16string(port.begin(), port.end()) + u"/");
  // The process listens on the one expected loopback address and on no other.
  EXPECT_EQ(demo_bbs::ListeningAddresses(bbs.port()), std::vector<std::string>{"0100007F"});
  EXPECT_NE(bbs.FetchCp932("/").find(u"防熱ネット 掲示板"), std::u16string::npos);
  EXPECT_NE(bbs.FetchCp932("/hikoshima/").find(u"彦島の天気"), std::u16string::npos);
  // Thread paths come newest first, each with its comment count after the underscore.
  EXPECT_EQ(bbs.ThreadPaths("hikoshima"),
            (std::vector<std::string>{"/hikoshima/200024_2.html", "/hikoshima/200023_3.html",
                                      "/hikoshima/200022_3.html", "/hikoshima/200021_3.html"}));
  // The third entry is the room page fetched again by ThreadPaths. Only GETs appear, since nothing
  // was posted.
  EXPECT_EQ(bbs.RequestLog(),
            (std::vector<std::string>{"GET /", "GET /hikoshima/", "GET /hikoshima/"}));
  EXPECT_TRUE(bbs.Logged("GET /hikoshima/"));
  EXPECT_FALSE(bbs.Logged("POST"));
}

TEST(DemoBbsProcess, PostInCp932IsReadBackIntact) {
  DemoBbsProcess bbs(FixedClock());
  ASSERT_TRUE(bbs.ok()) << bbs.error();
  // The literal "&amp" must survive as text, so the page shows it escaped once more as &amp;amp.
  const auto posted = bbs.PostComment("hikoshima", "200021", u"漢字～①\"引用\"&amp", u"もも");
  EXPECT_TRUE(posted.stored);
  // Thread 200021 had three comments, so the new one makes it 200021_4 and moves it to the front.
  EXPECT_EQ(bbs.ThreadPaths("hikoshima").front(), "/hikoshima/200021_4.html");
  const std::u16string page = bbs.FetchCp932("/hikoshima/200021_4.html");
  EXPECT_NE(page.find(u"投稿番号 4　名前：<b>もも</b>　投稿日：2001/01/20 12:00:00"),
            std::u16string::npos);
  EXPECT_NE(page.find(u"<dd>漢字～①&quot;引用&quot;&amp;amp</dd>"), std::u16string::npos);
  // An empty message is not stored.
  EXPECT_FALSE(bbs.PostComment("hikoshima", "200021", u"").stored);
  const auto created = bbs.CreateThread("rail", u"新線", u"開業しました");
  EXPECT_TRUE(created.stored);
  EXPECT_EQ(bbs.ThreadPaths("rail").front(), "/rail/200033_1.html");
}

TEST(DemoBbsProcess, StateFileKeepsTheBoardAcrossRestarts) {
  // mkdtemp rewrites the XXXXXX in place, so the template must be a writable array.
  char dir[] = "/tmp/demo_bbs_state_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string state = std::string(dir) + "/board.txt";
  {
    DemoBbsProcess bbs(FixedClock(state));
    ASSERT_TRUE(bbs.ok()) << bbs.error();
    EXPECT_TRUE(bbs.PostComment("ube", "200005", u"残りますか").stored);
  }
  {
    DemoBbsProcess bbs(FixedClock(state));
    ASSERT_TRUE(bbs.ok()) << bbs.error();
    EXPECT_NE(bbs.FetchCp932("/ube/200005.html").find(u"残りますか"), std::u16string::npos);
    EXPECT_TRUE(bbs.PostComment("ube", "200005", u"次").stored);
    // With the same clock option, the post after the restart is expected one second after the kept
    // one, at 12:00:01.
    EXPECT_NE(bbs.FetchCp932("/ube/200005.html").find(u"2001/01/20 12:00:01"),
              std::u16string::npos);
  }
  // The file is removed first because rmdir removes only an empty directory.
  std::remove(state.c_str());
  rmdir(dir);
}

TEST(DemoBbsProcess, DelayHoldsEveryAnswer) {
  DemoBbsProcess::Options options = FixedClock();
  options.delay_ms = 400;
  DemoBbsProcess bbs(options);
  ASSERT_TRUE(bbs.ok()) << bbs.error();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_NE(bbs.FetchCp932("/hikoshima/").find(u"彦島の天気"), std::u16string::npos);
  EXPECT_TRUE(bbs.PostComment("hikoshima", "200021", u"遅い").stored);
  // Two answers held 400 ms each add up to at least 800 ms.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(800));
  EXPECT_EQ(bbs.RequestLog(),
            (std::vector<std::string>{"GET /hikoshima/", "POST /program/comment.php3"}));
}

TEST(DemoBbsProcess, ReportsAServerThatDoesNotStart) {
  DemoBbsProcess::Options options;
  // A clock in a different form from the date and time the other tests use keeps the server from
  // starting.
  options.clock = "yesterday";
  DemoBbsProcess bbs(options);
  EXPECT_FALSE(bbs.ok());
  EXPECT_FALSE(bbs.error().empty());
}

}  // namespace
}  // namespace mirune
