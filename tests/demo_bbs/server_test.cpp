// SPDX-License-Identifier: GPL-3.0-or-later
// The HTTP server in this process: loopback only, the request log, the body
// limit and many requests at once.
#include "tools/demo_bbs/server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/cp932.h"
#include "tests/demo_bbs/listen_sockets.h"
#include "tools/demo_bbs/civil_time.h"
#include "tools/demo_bbs/seed.h"

namespace mirune::demo_bbs {
namespace {

const DateTime kNow{2001, 1, 20, 12, 0, 0};

// Gives each fixture a fresh board seeded as of kNow.
BbsStore Seeded() {
  BbsStore store;
  SeedStore(store, kNow);
  return store;
}

class ServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Port 0 lets the system pick a free port. Bind returns that port, and a value of zero or less
    // fails the test.
    port_ = server_.Bind(0);
    ASSERT_GT(port_, 0);
    // Run blocks, so it gets a thread of its own.
    serving_ = std::thread([this] { server_.Run(); });
    // Waits up to 500 × 10 ms, five seconds, for the server to report that it runs before any
    // request is sent.
    for (int i = 0; i < 500 && !server_.running(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(server_.running());
  }
  void TearDown() override {
    // Stop comes before join, since Run does not return on its own.
    server_.Stop();
    if (serving_.joinable()) serving_.join();
  }

  // Each call gives a new client, so each worker thread in the concurrency test takes its own.
  httplib::Client Client() { return httplib::Client("127.0.0.1", port_); }
  std::vector<std::string> Log() {
    // The log callback runs on server threads, so reading the log takes the same mutex and returns
    // a copy.
    std::lock_guard<std::mutex> lock(log_mutex_);
    return log_;
  }
  int CommentCount(int thread) {
    // A failed request gives an empty page and so a count of zero.
    const auto res = Client().Get(("/hikoshima/" + std::to_string(thread) + ".html").c_str());
    const std::u16string page = res ? DecodeCp932(res->body) : u"";
    int n = 0;
    // Each comment on a thread page carries one 投稿番号 marker, so counting markers counts comments.
    for (std::size_t at = page.find(u"投稿番号"); at != std::u16string::npos;
         at = page.find(u"投稿番号", at + 1)) {
      ++n;
    }
    return n;
  }

  // Members are built in declaration order. The clock and the board come before the server that
  // uses them, and the log and its mutex come before the callback that fills them.
  FixedClock clock_{kNow};
  BbsSite site_{Seeded(), clock_};
  std::mutex log_mutex_;
  std::vector<std::string> log_;
  DemoServer server_{site_, [this](const std::string& line) {
                       std::lock_guard<std::mutex> lock(log_mutex_);
                       log_.push_back(line);
                     }};
  std::thread serving_;
  int port_ = 0;
};

TEST_F(ServerTest, ListensOnLoopbackOnly) {
  EXPECT_EQ(ListeningAddresses(port_), std::vector<std::string>{"0100007F"});
}

TEST_F(ServerTest, AnswersWithTheContentTypes) {
  auto client = Client();
  const auto page = client.Get("/hikoshima/");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=Shift_JIS");
  EXPECT_NE(DecodeCp932(page->body).find(u"彦熱"), std::u16string::npos);
  const auto list = client.Get("/radio/ram/3.ram");
  ASSERT_TRUE(list);
  EXPECT_EQ(list->get_header_value("Content-Type"), "audio/x-pn-realaudio");
  // The playlist is one line: the stream address on the bound port, ending in CRLF.
  EXPECT_EQ(list->body, "http://127.0.0.1:" + std::to_string(port_) + "/radio/stream/3.rm\r\n");
  const auto missing = client.Get("/nowhere.html");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->status, 404);
}

TEST_F(ServerTest, LogsEachRequestAsSentBeforeAnswering) {
  // Asks for ube's results for the single day 2001/01/20.
  const std::string query =
      "/program/search_exec.php3?room_name=ube&room_name_ube=ON&all_text=&kwd=&method=AND"
      "&days=3&date2=1&by=2001&bm=01&bd=20&ay=2001&am=01&ad=20";
  auto client = Client();
  ASSERT_TRUE(client.Get(query.c_str()));
  // The target is logged word for word, query string included.
  EXPECT_EQ(Log().back(), "GET " + query);
  ASSERT_TRUE(client.Post("/program/comment.php3", "room_name=hikoshima&num=200021&msg=secret",
                          "application/x-www-form-urlencoded"));
  EXPECT_EQ(Log().back(), "POST /program/comment.php3");  // never the body
  // There are exactly two lines, one per request and none for the answers.
  EXPECT_EQ(Log().size(), 2u);
}

TEST_F(ServerTest, RefusesOversizedBodies) {
  // The prefix alone pushes the body past kMaxBody, so the server refuses it.
  const std::string body = "room_name=hikoshima&num=200021&msg=" + std::string(kMaxBody, 'x');
  const auto res =
      Client().Post("/program/comment.php3", body, "application/x-www-form-urlencoded");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 413);
  EXPECT_EQ(res->get_header_value("Content-Type"), "text/html; charset=Shift_JIS");
  EXPECT_NE(DecodeCp932(res->body).find(u"書き込みが長すぎます。"), std::u16string::npos);
  // The thread still has its three seed comments, so nothing from the refused body was stored.
  EXPECT_EQ(CommentCount(200021), 3);
}

TEST_F(ServerTest, ConcurrentPostsAndReadsLoseNothing) {
  // 8 threads × 25 posts give 200 posts, each followed by a read of the room page.
  constexpr int kThreads = 8, kPosts = 25;
  std::vector<std::thread> workers;
  for (int w = 0; w < kThreads; ++w) {
    workers.emplace_back([this, w] {
      auto client = Client();
      for (int i = 0; i < kPosts; ++i) {
        // The trailing "end" keeps w1p2 from matching inside w1p20.
        const std::string msg = "w" + std::to_string(w) + "p" + std::to_string(i) + "end";
        const auto res =
            client.Post("/program/comment.php3", "room_name=hikoshima&num=200021&msg=" + msg,
                        "application/x-www-form-urlencoded");
        EXPECT_TRUE(res && res->status == 200);
        EXPECT_TRUE(client.Get("/hikoshima/"));
      }
    });
  }
  for (std::thread& t : workers) t.join();
  const auto res = Client().Get("/hikoshima/200021.html");
  ASSERT_TRUE(res);
  const std::string& page = res->body;
  for (int w = 0; w < kThreads; ++w) {
    for (int i = 0; i < kPosts; ++i) {
      const std::string msg = "w" + std::to_string(w) + "p" + std::to_string(i) + "end";
      // find equals rfind only when the message occurs at most once. The next line rules out zero
      // occurrences.
      EXPECT_EQ(page.find(msg), page.rfind(msg)) << msg;
      EXPECT_NE(page.find(msg), std::string::npos) << msg;
    }
  }
  // Three seed comments plus 200 posts make 203.
  EXPECT_EQ(CommentCount(200021), 3 + kThreads * kPosts);
  // Every post got its own time, one second after the one before.
  std::set<std::string> times;
  const std::u16string text = DecodeCp932(page);
  for (std::size_t at = text.find(u"投稿日："); at != std::u16string::npos;
       at = text.find(u"投稿日：", at + 1)) {
    // at + 4 steps past the four characters of 投稿日：, and the 19 after them are the date and time.
    // They are ASCII, so copying them one char at a time into a std::string loses nothing.
    times.insert(std::string(text.begin() + at + 4, text.begin() + at + 23));
  }
  // 203 distinct times means no two comments share a second.
  EXPECT_EQ(times.size(), 3u + kThreads * kPosts);
  // The first post takes 12:00:00 and each later one a second more, so the 200th is 199 seconds
  // later, at 12:03:19.
  EXPECT_EQ(times.count("2001/01/20 12:03:19"), 1u);  // the 200th post
}

// Clients that connect and send nothing do not hold the pages back: with
// eight of them open (and more), a page still comes within a second.
TEST_F(ServerTest, IdleConnectionsDoNotHoldThePagesBack) {
  // There are two rounds, one with 8 idle connections and one with 24.
  for (int idle_count : {8, 24}) {
    SCOPED_TRACE(std::to_string(idle_count) + " idle connections");
    std::vector<int> idle;
    for (int i = 0; i < idle_count; ++i) {
      // Raw sockets connect and then send nothing, so each one holds a connection open.
      int fd = socket(AF_INET, SOCK_STREAM, 0);
      ASSERT_GE(fd, 0);
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_port = htons(static_cast<uint16_t>(port_));
      a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
      idle.push_back(fd);
    }
    // Let the server take them all up before the page is asked for.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (int round = 0; round < 3; ++round) {
      auto client = Client();
      // Five-second timeouts let a stalled server fail the one-second check instead of hanging the
      // test.
      client.set_connection_timeout(5, 0);
      client.set_read_timeout(5, 0);
      const auto start = std::chrono::steady_clock::now();
      const auto page = client.Get("/hikoshima/");
      const auto elapsed = std::chrono::steady_clock::now() - start;
      ASSERT_TRUE(page);
      EXPECT_EQ(page->status, 200);
      EXPECT_LT(elapsed, std::chrono::seconds(1));
    }
    // Closing them frees the server before the next round.
    for (int fd : idle) close(fd);
  }
}

// Clients that trickle their requests, one byte every half second (each
// within the read timeout, so none of them times out), do not hold the
// pages back: with 48 of them (more than once stalled the server) a page
// still comes within a second, while they go on. The flood is bounded:
// 48 clients, 3 seconds.
TEST_F(ServerTest, ATrickleOfSlowClientsDoesNotHoldThePagesBack) {
  constexpr int kClients = 48;
  // Tells the trickle thread to stop between bytes.
  std::atomic<bool> done{false};
  std::vector<int> slow;
  for (int i = 0; i < kClients; ++i) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port_));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    slow.push_back(fd);
  }
  std::thread trickle([&] {
    // The request ends after the Host line with no blank line, so none of these requests is ever
    // complete.
    const std::string request = "GET /hikoshima/ HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    for (std::size_t at = 0; at < request.size() && !done; ++at) {
      // MSG_NOSIGNAL keeps a socket the server has closed from raising SIGPIPE. The result goes
      // unchecked, and (void)! discards it.
      for (int fd : slow) (void)!send(fd, &request[at], 1, MSG_NOSIGNAL);
      // Five ticks of 100 ms give half a second per byte, while letting done stop the thread
      // within one tick.
      for (int tick = 0; tick < 5 && !done; ++tick) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
    }
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));  // two bytes each
  for (int round = 0; round < 3; ++round) {
    auto client = Client();
    client.set_connection_timeout(5, 0);
    client.set_read_timeout(5, 0);
    const auto start = std::chrono::steady_clock::now();
    const auto page = client.Get("/hikoshima/");
    const auto elapsed = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(page) << "round " << round;
    EXPECT_EQ(page->status, 200);
    EXPECT_LT(elapsed, std::chrono::seconds(1)) << "round " << round;
    // The pause between rounds keeps the trickle running across all three.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
  }
  // The trickle stops and is joined before the sockets it writes to are closed.
  done = true;
  trickle.join();
  for (int fd : slow) close(fd);
}

// A slow BBS on purpose: the request is logged at once, its answer held; a
// stop does not wait for the held answers.
TEST(SlowServer, HoldsAnswersAndStopsWithoutWaitingForThem) {
  FixedClock clock(kNow);
  BbsSite site(Seeded(), clock);
  std::mutex log_mutex;
  std::vector<std::string> log;
  DemoServer server(site, [&](const std::string& line) {
    std::lock_guard<std::mutex> lock(log_mutex);
    log.push_back(line);
  });
  // Every answer waits 300 ms after its request is logged.
  server.set_answer_delay(std::chrono::milliseconds(300));
  const int port = server.Bind(0);
  ASSERT_GT(port, 0);
  std::thread serving([&server] { server.Run(); });
  for (int i = 0; i < 500 && !server.running(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Counts log lines under the lock, so this thread can poll them.
  const auto logged = [&] {
    std::lock_guard<std::mutex> lock(log_mutex);
    return log.size();
  };
  httplib::Client client("127.0.0.1", port);
  const auto start = std::chrono::steady_clock::now();
  const auto page = client.Get("/hikoshima/");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  // The answer came no sooner than the delay.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));

  // An answer held for a minute: logged at once, cut short by Stop().
  server.set_answer_delay(std::chrono::minutes(1));
  // This request is answered only after a minute, so it runs on its own thread while the test goes
  // on.
  std::thread waiting([port] { httplib::Client("127.0.0.1", port).Get("/ube/"); });
  // Polls for up to five seconds for the second log line, which shows the held request reached the
  // server.
  for (int i = 0; i < 500 && logged() < 2; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(logged(), 2u);
  const auto stop_start = std::chrono::steady_clock::now();
  server.Stop();
  serving.join();
  waiting.join();
  // Thirty seconds is half the held delay, so passing means Stop did not wait out the held answer.
  EXPECT_LT(std::chrono::steady_clock::now() - stop_start, std::chrono::seconds(30));
}

}  // namespace
}  // namespace mirune::demo_bbs
