// SPDX-License-Identifier: GPL-3.0-or-later
// The curl page fetch against servers on the loopback interface.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>

#include "common/cp932.h"
#include "common/utf.h"
#include "platform/curl_fetch.h"
#include "tests/app/e2e_util.h"

namespace mirune::testing {
namespace {

// Mixes ASCII with kanji, kana and symbols such as circled digits that a CP932 round trip through
// the server and the fetch's decoding must keep.
const std::u16string kText = u"投稿番号 ●彦島～①㈱ ＼";

// Starts a fetch and runs the main loop until its answer has come.
std::optional<std::u16string> FetchAndWait(CurlFetch& fetch, const std::u16string& address) {
  // The callback fills these locals by reference; WaitFor runs the main loop so the answer can
  // arrive while they still exist.
  bool answered = false;
  std::optional<std::u16string> body;
  FetchHandle handle = fetch.Start(address, [&](std::optional<std::u16string> b) {
    answered = true;
    body = std::move(b);
  });
  // A 60 s ceiling: a fetch that never answers fails this expectation and the function returns an
  // empty optional instead of hanging.
  EXPECT_TRUE(WaitFor([&] { return answered; }, std::chrono::seconds(60)));
  return body;
}

// Each test gets a loopback server with a handler for every case; the handlers are all set before
// Start.
class FetchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& s = server_.server();
    s.Get("/sjis", [](const httplib::Request&, httplib::Response& res) {
      // CP932 bytes under a plain text/html type with no charset, so the fetch must decode them as
      // CP932 on its own.
      res.set_content(EncodeCp932(kText).bytes, "text/html");
    });
    s.Get("/redirect",
          [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/sjis"); });
    // Each /chain/N redirects to N+1 without end, so only a redirect limit can stop the fetch.
    s.Get(R"(/chain/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.set_redirect("/chain/" + std::to_string(std::stoi(req.matches[1]) + 1));
    });
    s.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
      // A redirect from a web address to a local file.
      res.set_redirect("file:///etc/hostname");
    });
    s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      // 4096 bytes: over the 1024-byte cap one test sets, under the default cap.
      res.set_content(std::string(4096, 'x'), "text/plain");
    });
    s.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
      // Returns the two query values as the server decoded them, joined by "|".
      res.set_content(req.get_param_value("bd") + "|" + req.get_param_value("kw"), "text/plain");
    });
    s.Get("/error", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("server error page", "text/html");
    });
    s.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.status = std::stoi(req.matches[1]);
      // Credential challenges for 401 and 407, so those statuses are checked as failures even when
      // the server asks for a login.
      if (res.status == 401) res.set_header("WWW-Authenticate", "Basic realm=\"bbs\"");
      if (res.status == 407) res.set_header("Proxy-Authenticate", "Basic realm=\"proxy\"");
      res.set_content("status page", "text/html");
    });
    ASSERT_TRUE(server_.Start());
  }
  // A new CurlFetch per call, so the given limits apply to this fetch only.
  std::optional<std::u16string> Fetch(const std::string& path, CurlFetch::Limits limits = {}) {
    CurlFetch fetch(limits);
    return FetchAndWait(fetch, FromUtf8(server_.url(path)));
  }

  LoopbackServer server_;
};

// Every status of 400 or more fails, those that ask for credentials too.
TEST_F(FetchTest, StatusOf400OrMoreFails) {
  // Codes in the 200s succeed; each code of 400 or above fails.
  const std::pair<int, bool> cases[] = {{200, true},  {203, true},  {400, false},
                                        {401, false}, {403, false}, {404, false},
                                        {407, false}, {500, false}, {503, false}};
  for (const auto& [status, fetched] : cases) {
    EXPECT_EQ(Fetch("/status/" + std::to_string(status)).has_value(), fetched) << status;
  }
}

TEST_F(FetchTest, BodyIsDecodedFromCp932) {
  auto body = Fetch("/sjis");
  ASSERT_TRUE(body.has_value());
  EXPECT_EQ(*body, kText);
  // The redirect is followed and the target's body decoded the same way.
  auto redirected = Fetch("/redirect");
  ASSERT_TRUE(redirected.has_value());
  EXPECT_EQ(*redirected, kText);
}

TEST_F(FetchTest, FailuresReturnNoBody) {
  CurlFetch::Limits small;
  small.max_body_bytes = 1024;
  EXPECT_FALSE(Fetch("/missing").has_value()) << "404";
  EXPECT_FALSE(Fetch("/error").has_value()) << "500 with a body";
  EXPECT_FALSE(Fetch("/chain/0").has_value()) << "endless redirects";
  EXPECT_FALSE(Fetch("/to-file").has_value()) << "redirect to a local file";
  EXPECT_FALSE(Fetch("/big", small).has_value()) << "body over the cap";
  EXPECT_TRUE(Fetch("/big").has_value()) << "the same body under the default cap";
  CurlFetch fetch;
  // Port 9 on loopback: the scheme alone must make this fail.
  EXPECT_FALSE(FetchAndWait(fetch, u"ftp://127.0.0.1:9/x").has_value()) << "other scheme";
  // Not an address at all: the answer still comes through the callback, as an empty optional.
  EXPECT_FALSE(FetchAndWait(fetch, u"no address").has_value());
}

TEST_F(FetchTest, LocalFileAddressIsReadOnlyWhenItIsTheReadersOwn) {
  // A second file with the same name plus "_other" lies outside what the reader may read.
  auto path = std::filesystem::temp_directory_path() / ("mirune_fetch_" + std::to_string(getpid()));
  auto other = path;
  other += "_other";
  std::ofstream(path, std::ios::binary) << EncodeCp932(kText).bytes;
  std::ofstream(other, std::ios::binary) << "not the reader's";
  // The LocalPages given here names only path, so just that file may be read through a file:
  // address.
  CurlFetch own(CurlFetch::Limits{}, LocalPages{{path.string()}, {}});
  CurlFetch by_default_fetch;
  auto body = FetchAndWait(own, FileUri(path.string()));
  auto with_fragment = FetchAndWait(own, FileUri(path.string()) + u"#top");
  auto refused = FetchAndWait(own, FileUri(other.string()));
  // Names the other file through a ".." step after the allowed one, and must be refused too.
  auto climbing =
      FetchAndWait(own, FileUri(path.string()) + u"/../" + FromUtf8(other.filename().string()));
  // A CurlFetch with no local pages reads no file, even the one allowed above.
  auto by_default = FetchAndWait(by_default_fetch, FileUri(path.string()));
  // The files are removed before the asserts, so an ASSERT that returns early cannot leave them
  // behind.
  std::filesystem::remove(path);
  std::filesystem::remove(other);
  ASSERT_TRUE(body.has_value());
  EXPECT_EQ(*body, kText);
  // A fragment on the address does not stop the read.
  EXPECT_EQ(with_fragment, kText);
  EXPECT_FALSE(refused.has_value());
  EXPECT_FALSE(climbing.has_value());
  EXPECT_FALSE(by_default.has_value());
  // An uppercase scheme is refused just the same.
  EXPECT_FALSE(FetchAndWait(by_default_fetch, u"FILE:///etc/hostname").has_value());
  EXPECT_FALSE(FetchAndWait(own, u"file:///etc/passwd").has_value());
}

TEST(FetchAddress, CharactersAnAddressCannotCarryArePercentEncoded) {
  // Only characters an address cannot carry are escaped: controls, blank, DEL, quotes, angle
  // brackets and non-ASCII bytes; existing escapes, a lone percent sign and reserved characters
  // stay, and the fragment is cut off.
  const struct {
    const char* name;
    std::string in, out;
  } cases[] = {
      {"blank", "http://h/p?bd=2001/1/5 9:00:00&x=1", "http://h/p?bd=2001/1/5%209:00:00&x=1"},
      {"tab and LF", "http://h/p?a=1\t2\n", "http://h/p?a=1%092%0A"},
      {"DEL and quotes", "http://h/p?a=\x7F\"<>", "http://h/p?a=%7F%22%3C%3E"},
      {"non-ASCII as UTF-8", "http://h/\xE5\xBD\xA6?kw=\xE5\xB3\xB6",
       "http://h/%E5%BD%A6?kw=%E5%B3%B6"},
      {"escapes already present", "http://h/a%20b?q=%E5%B3%B6%2B", "http://h/a%20b?q=%E5%B3%B6%2B"},
      {"a lone percent", "http://h/?q=100%", "http://h/?q=100%"},
      {"fragment left off", "http://h/p?q=a b#frag ment", "http://h/p?q=a%20b"},
      {"reserved characters stay", "http://u@h:80/a;b?c=d&e=f+g/h:i@j!$'()*,",
       "http://u@h:80/a;b?c=d&e=f+g/h:i@j!$'()*,"},
      {"empty", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(EscapeFetchAddress(c.in), c.out) << c.name;
}

// "2001/1/5 9:00:00" is a valid last-access text: the list's search
// address carries it, and the server receives the same value.
TEST_F(FetchTest, ABlankInTheQueryReachesTheServerAsABlank) {
  CurlFetch fetch;
  // The raw blank in the query and the UTF-8 keyword with its blank are escaped on the way out, so
  // the server's decoded values equal the text as written; the fragment never reaches the server.
  auto body =
      FetchAndWait(fetch, FromUtf8(server_.url("/echo?bd=2001/1/5 9:00:00&kw=")) + u"彦島 駅#x");
  ASSERT_TRUE(body.has_value());
  // The server echoes UTF-8 bytes and the fetch decodes every body as CP932, so the expectation is
  // built by that same decoding.
  EXPECT_EQ(*body, DecodeCp932("2001/1/5 9:00:00|\xE5\xBD\xA6\xE5\xB3\xB6 \xE9\xA7\x85"));
}

// A server that accepts the connection and never answers: the fetch ends
// with its total timeout instead of freezing the window.
TEST(FetchBlackHole, ServerThatNeverAnswersFailsAtTheTimeout) {
  // A socket that listens but never accepts: the kernel completes the connection, so only the
  // total timeout can end the fetch.
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(listen(fd, 4), 0);
  // addr's port was zero, so bind chose a free one; getsockname reads it back.
  socklen_t len = sizeof addr;
  ASSERT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len), 0);
  std::string url = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/";

  CurlFetch::Limits limits;
  // The connection succeeds at once here; the 400 ms total limit is what must fire.
  limits.connect_timeout_ms = 300;
  limits.total_timeout_ms = 400;
  auto start = std::chrono::steady_clock::now();
  CurlFetch fetch(limits);
  auto body = FetchAndWait(fetch, FromUtf8(url));
  auto elapsed = std::chrono::steady_clock::now() - start;
  // The socket closes only after the fetch has answered, so the server side never vanishes
  // mid-fetch.
  close(fd);
  EXPECT_FALSE(body.has_value());
  // Far below the default 30 s: the test's own limit ended it.
  EXPECT_LT(elapsed, std::chrono::seconds(10));
}

// A listening socket that never accepts: a connection is made, no answer
// ever comes.
class BlackHole {
 public:
  // The same steps as the test above: bind to port 0 on loopback, listen, and read back the port
  // chosen.
  BlackHole() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    listen(fd_, 4);
    socklen_t len = sizeof addr;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    url_ = u"http://127.0.0.1:" + FromUtf8(std::to_string(ntohs(addr.sin_port))) + u"/";
  }
  ~BlackHole() { close(fd_); }
  const std::u16string& url() const { return url_; }

 private:
  int fd_ = -1;
  std::u16string url_;
};

// While a fetch waits, the main loop goes on: a 10 ms timer keeps firing,
// and the answer comes on the thread that started the fetch.
TEST(FetchOffTheMainLoop, MainLoopRunsWhileAFetchWaits) {
  BlackHole hole;
  CurlFetch::Limits limits;
  limits.total_timeout_ms = 600;
  CurlFetch fetch(limits);
  int timer_ticks = 0;
  // Counts how often the main loop runs its sources while the fetch waits.
  auto timer = Glib::signal_timeout().connect(
      [&] {
        ++timer_ticks;
        return true;
      },
      10);
  bool answered = false;
  bool on_main_thread = false;
  FetchHandle handle = fetch.Start(hole.url(), [&](std::optional<std::u16string> body) {
    answered = true;
    // Records that the callback ran on the thread owning the default main context, and that the
    // answer was a failure.
    on_main_thread = g_main_context_is_owner(g_main_context_default()) && !body.has_value();
  });
  EXPECT_TRUE(handle.Waiting()) << "the answer never comes before Start returns";
  ASSERT_TRUE(WaitFor([&] { return answered; }));
  timer.disconnect();
  EXPECT_TRUE(on_main_thread);
  // About 60 ticks in 600 ms; a blocked loop would give 0 or 1.
  EXPECT_GE(timer_ticks, 20);
}

// A cancelled fetch never answers, and its worker stops at once: the fetch
// goes away long before its 30 s timeout.
TEST(FetchOffTheMainLoop, CancelDropsTheAnswerAndStopsTheTransfer) {
  BlackHole hole;
  // Two ways of giving up: cancel the handle, or destroy the CurlFetch while its one worker waits;
  // in both the callback must never run.
  for (bool cancel_first : {true, false}) {
    SCOPED_TRACE(cancel_first ? "handle cancelled" : "fetch destroyed while waiting");
    bool answered = false;
    const auto start = std::chrono::steady_clock::now();
    FetchHandle handle;
    {
      CurlFetch fetch;  // default limits: 10 s connect, 30 s in all
      handle = fetch.Start(hole.url(), [&](std::optional<std::u16string>) { answered = true; });
      // Gives the worker time to start and connect before giving up.
      Pump(std::chrono::milliseconds(100));
      if (cancel_first) {
        handle.Cancel();
        EXPECT_FALSE(handle.Waiting());
      }
      // Right after Cancel the worker is still counted: Cancel returns without waiting for it to
      // end.
      EXPECT_EQ(fetch.Workers(), 1u);
    }
    // The fetch is gone by now; pumping gives any stray answer a chance to arrive, and the 3 s
    // bound shows the transfer stopped early.
    Pump(std::chrono::milliseconds(100));
    EXPECT_FALSE(answered);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  }
}

}  // namespace
}  // namespace mirune::testing
