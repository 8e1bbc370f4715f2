// The curl page fetch against servers on the loopback interface.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "common/cp932.h"
#include "common/utf.h"
#include "platform/curl_fetch.h"
#include "tests/app/e2e_util.h"

namespace mirune::testing {
namespace {

const std::u16string kText = u"投稿番号 ●彦島～①㈱ ＼";

class FetchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& s = server_.server();
    s.Get("/sjis", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(EncodeCp932(kText).bytes, "text/html");
    });
    s.Get("/redirect",
          [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/sjis"); });
    s.Get(R"(/chain/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.set_redirect("/chain/" + std::to_string(std::stoi(req.matches[1]) + 1));
    });
    s.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("file:///etc/hostname");
    });
    s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(4096, 'x'), "text/plain");
    });
    s.Get("/error", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("server error page", "text/html");
    });
    s.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.status = std::stoi(req.matches[1]);
      if (res.status == 401) res.set_header("WWW-Authenticate", "Basic realm=\"bbs\"");
      if (res.status == 407) res.set_header("Proxy-Authenticate", "Basic realm=\"proxy\"");
      res.set_content("status page", "text/html");
    });
    ASSERT_TRUE(server_.Start());
  }
  std::optional<std::u16string> Fetch(const std::string& path, CurlFetch::Limits limits = {}) {
    return CurlFetch(limits).OpenURL(FromUtf8(server_.url(path)));
  }

  LoopbackServer server_;
};

// Every status of 400 or more fails, those that ask for credentials too.
TEST_F(FetchTest, StatusOf400OrMoreFails) {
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
  EXPECT_FALSE(fetch.OpenURL(u"ftp://127.0.0.1:9/x").has_value()) << "other scheme";
  EXPECT_FALSE(fetch.OpenURL(u"no address").has_value());
}

TEST_F(FetchTest, LocalFileAddressIsRead) {
  auto path = std::filesystem::temp_directory_path() / ("mirune_fetch_" + std::to_string(getpid()));
  std::ofstream(path, std::ios::binary) << EncodeCp932(kText).bytes;
  auto body = CurlFetch().OpenURL(FileUri(path.string()));
  std::filesystem::remove(path);
  ASSERT_TRUE(body.has_value());
  EXPECT_EQ(*body, kText);
}

// A server that accepts the connection and never answers: the fetch ends
// with its total timeout instead of freezing the window.
TEST(FetchBlackHole, ServerThatNeverAnswersFailsAtTheTimeout) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(listen(fd, 4), 0);
  socklen_t len = sizeof addr;
  ASSERT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len), 0);
  std::string url = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/";

  CurlFetch::Limits limits;
  limits.connect_timeout_ms = 300;
  limits.total_timeout_ms = 400;
  auto start = std::chrono::steady_clock::now();
  auto body = CurlFetch(limits).OpenURL(FromUtf8(url));
  auto elapsed = std::chrono::steady_clock::now() - start;
  close(fd);
  EXPECT_FALSE(body.has_value());
  // Far below the default 30 s: the test's own limit ended it.
  EXPECT_LT(elapsed, std::chrono::seconds(10));
}

}  // namespace
}  // namespace mirune::testing
