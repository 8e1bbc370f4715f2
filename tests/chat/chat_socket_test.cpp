// SPDX-License-Identifier: GPL-3.0-or-later
// Chat windows on real UDP sockets over 127.0.0.1. They use the fixed ports
// 1001 and 1002, so these tests never run beside each other.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chat/chat_messages.h"
#include "chat/chat_window.h"
#include "common/utf.h"
#include "core/gtk_text.h"
#include "platform/gio_datagram_socket.h"
#include "settings/settings_file.h"
#include "tests/fakes/fakes.h"
#include "tests/fakes/gtk_test_util.h"

namespace mirune {
namespace {

using testing::Click;
using testing::WaitFor;

const std::string kSeparator(74, '-');

// A plain POSIX UDP socket, independent of the program's own socket code.
class UdpPeer {
 public:
  UdpPeer(const char* address, int port) : fd_(socket(AF_INET, SOCK_DGRAM, 0)) {
    sockaddr_in a = Address(address, port);
    bound_ = fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    timeval timeout{5, 0};
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  }
  ~UdpPeer() {
    if (fd_ >= 0) close(fd_);
  }
  bool bound() const { return bound_; }
  void SendTo(int port, const std::string& bytes) {
    sockaddr_in to = Address("127.0.0.1", port);
    ASSERT_EQ(
        sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to),
        static_cast<ssize_t>(bytes.size()));
  }
  // The next datagram and the port it came from; nothing after the timeout.
  std::optional<std::pair<std::string, int>> Receive() {
    std::vector<char> buf(70000);
    sockaddr_in from{};
    socklen_t len = sizeof from;
    ssize_t n = recvfrom(fd_, buf.data(), buf.size(), 0, reinterpret_cast<sockaddr*>(&from), &len);
    if (n < 0) return std::nullopt;
    return std::make_pair(std::string(buf.data(), n), static_cast<int>(ntohs(from.sin_port)));
  }

 private:
  static sockaddr_in Address(const char* address, int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, address, &a.sin_addr);
    return a;
  }
  int fd_;
  bool bound_ = false;
};

// True when this user may bind port 1001 (root or the capability).
bool MayBindLowPorts() {
  int fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(kCallingPort);
  bool refused = bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 && errno == EACCES;
  close(fd);
  return !refused;
}

// One reader: an application directory with its poster name, and its chat
// window on a real socket.
class Reader {
 public:
  explicit Reader(const std::u16string& handle) {
    static int n = 0;
    dir_ = std::filesystem::temp_directory_path() /
           ("mirune_chatsock_" + std::to_string(getpid()) + "_" + std::to_string(++n));
    std::filesystem::create_directories(dir_);
    auto poster = std::make_shared<PosterSettings>();
    poster->Set({handle, u"", u"", u""});
    window = std::make_unique<ChatWindow>(poster, clock_, std::make_unique<GioDatagramSocket>(),
                                          u"/opt/mirune");
  }
  ~Reader() {
    window.reset();
    std::filesystem::remove_all(dir_);
  }
  void Connect(bool calling) {
    window->OSvr.set_active(calling);
    SetText(window->THost, u"127.0.0.1");
    Click(window->CBind);
  }
  void Say(const std::u16string& text) {
    SetText(window->TInput, text);
    window->TInput_KeyPress(13);
  }
  std::vector<std::u16string> items() const { return window->LBItems(); }
  std::u16string status() const { return FromUtf8(window->SB.get_text().raw()); }

  std::unique_ptr<ChatWindow> window;

 private:
  std::shared_ptr<testing::FakeClock> clock_ =
      std::make_shared<testing::FakeClock>(DateTime{2001, 1, 20, 9, 5, 7});
  std::filesystem::path dir_;
};

class ChatSocketTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!MayBindLowPorts()) {
      GTEST_SKIP() << "this user may not bind port 1001 (not root, no cap_net_bind_service)";
    }
  }
};

TEST_F(ChatSocketTest, CallingAndAnsweringWindowsTalk) {
  Reader taro(u"たろう"), hanako(u"はなこ");
  const std::u16string sep(kSeparatorLine);
  taro.Connect(true);
  ASSERT_TRUE(taro.window->bound()) << ToUtf8(taro.status());
  hanako.Connect(false);
  ASSERT_TRUE(hanako.window->bound()) << ToUtf8(hanako.status());

  // The first to connect hears the second's notice; not the other way round.
  ASSERT_TRUE(WaitFor([&] { return taro.items().size() == 3; }));
  EXPECT_EQ(taro.items(),
            (std::vector<std::u16string>{sep, JoinNotice(u"はなこ", u"2001/01/20 9:05:07"), sep}));

  taro.Say(u"こんにちは");
  ASSERT_TRUE(WaitFor([&] { return !hanako.items().empty(); }));
  hanako.Say(u"やあ");
  ASSERT_TRUE(WaitFor([&] { return taro.items().size() == 5; }));
  EXPECT_EQ(taro.items()[3], u"（たろう）\u3000こんにちは");
  EXPECT_EQ(taro.items()[4], u"（はなこ）\u3000やあ");

  Click(taro.window->CClose);
  ASSERT_TRUE(WaitFor([&] { return hanako.items().size() == 5; }));
  EXPECT_EQ(hanako.items(),
            (std::vector<std::u16string>{u"（たろう）\u3000こんにちは", u"（はなこ）\u3000やあ",
                                         sep, LeaveNotice(u"たろう", u"2001/01/20 9:05:07"), sep}));
}

TEST_F(ChatSocketTest, SameRoleOnBothSidesDeliversNothing) {
  for (bool calling : {true, false}) {
    Reader taro(u"たろう"), hanako(u"はなこ");
    taro.Connect(calling);
    ASSERT_TRUE(taro.window->bound());
    hanako.Connect(calling);
    // The second window cannot have the same port; it says so and stays
    // unbound, so it neither hears nor says anything.
    const int port = calling ? kCallingPort : kAnsweringPort;
    EXPECT_EQ(hanako.status(), ChatErrorText({ChatError::Kind::kAddressInUse, port, u""}, u""));
    EXPECT_FALSE(hanako.window->bound());
    EXPECT_TRUE(hanako.window->CBind.get_sensitive());
    taro.Say(u"聞こえますか");
    hanako.Say(u"はい");
    testing::Pump(std::chrono::milliseconds(200));
    EXPECT_EQ(taro.items(), std::vector<std::u16string>{u"（たろう）\u3000聞こえますか"});
    EXPECT_TRUE(hanako.items().empty());
  }
}

TEST_F(ChatSocketTest, IndependentPeerSeesTheExactBytesAndOnlyThePeerIsShown) {
  UdpPeer peer("127.0.0.1", kAnsweringPort);
  ASSERT_TRUE(peer.bound());
  Reader taro(u"たろう");
  taro.Connect(true);
  ASSERT_TRUE(taro.window->bound()) << ToUtf8(taro.status());

  const std::string tarou = "\x82\xBD\x82\xEB\x82\xA4";
  const std::string join =
      tarou +
      "\x82\xAA\x82\xA0\x82\xC8\x82\xBD\x82\xCC\x81\x75\x82\xDD\x82\xE9\x82\xCB"
      "\x83\x60\x83\x83\x83\x62\x83\x67\x81\x76\x82\xC9\x90\xDA\x91\xB1\x82\xB5"
      "\x82\xDC\x82\xB5\x82\xBD\x81\x40"
      "2001/01/20 9:05:07";
  const std::string line = "\x81\x69" + tarou + "\x81\x6A\x81\x40\x82\xB1\x82\xF1";
  taro.Say(u"こん");
  for (const std::string& expected : {kSeparator, join, kSeparator, line}) {
    auto got = peer.Receive();
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->first, expected);
    EXPECT_EQ(got->second, kCallingPort);
  }

  // A datagram from another address is dropped; the peer's arrive whole.
  UdpPeer stranger("127.0.0.2", 0);
  ASSERT_TRUE(stranger.bound());
  stranger.SendTo(kCallingPort, "not from the peer");
  peer.SendTo(kCallingPort, "\x82\xA0\r\n\x82\xA2");
  const std::string largest(kMaxDatagramBytes, 'x');
  peer.SendTo(kCallingPort, largest);
  ASSERT_TRUE(WaitFor([&] { return taro.items().size() == 3; }));
  EXPECT_EQ(taro.items()[0], u"（たろう）\u3000こん");
  EXPECT_EQ(taro.items()[1], u"あ\r\nい");
  EXPECT_EQ(taro.items()[2], FromUtf8(largest));
}

// The peer sends from the port its role binds; its address on any other
// port is a stranger too.
TEST_F(ChatSocketTest, ADatagramFromAnotherPortOfThePeerIsNotShown) {
  UdpPeer peer("127.0.0.1", kAnsweringPort);
  ASSERT_TRUE(peer.bound());
  UdpPeer other_port("127.0.0.1", 0);
  ASSERT_TRUE(other_port.bound());
  Reader taro(u"たろう");
  taro.Connect(true);
  ASSERT_TRUE(taro.window->bound()) << ToUtf8(taro.status());

  other_port.SendTo(kCallingPort, "same address, another port");
  peer.SendTo(kCallingPort, "first from the peer");
  other_port.SendTo(kCallingPort, "same address, another port again");
  peer.SendTo(kCallingPort, "second from the peer");
  ASSERT_TRUE(WaitFor([&] { return taro.items().size() >= 2; }));
  testing::Pump(std::chrono::milliseconds(200));
  EXPECT_EQ(taro.items(),
            (std::vector<std::u16string>{u"first from the peer", u"second from the peer"}));
}

TEST(ChatSocketRefused, RefusedPortSaysHowToGrantIt) {
  if (MayBindLowPorts()) GTEST_SKIP() << "this user may bind port 1001";
  Reader taro(u"たろう");
  taro.Connect(true);
  EXPECT_FALSE(taro.window->bound());
  EXPECT_EQ(taro.status(),
            ChatErrorText({ChatError::Kind::kPermissionDenied, kCallingPort, u""}, u"/opt/mirune"));
  EXPECT_TRUE(taro.window->CBind.get_sensitive());
}

// A name is looked up off the main loop: the answer comes later, from the
// main loop; a socket that goes while its lookup waits never answers.
TEST(GioSocketLookup, NameIsLookedUpWithoutBlocking) {
  GioDatagramSocket socket;
  bool answered = false;
  ChatError outcome{ChatError::Kind::kOther, 0, u"none"};
  socket.SetRemote(u"localhost", 1002, [&](const ChatError& e) {
    answered = true;
    outcome = e;
  });
  EXPECT_FALSE(answered) << "a name is not looked up before SetRemote returns";
  ASSERT_TRUE(testing::WaitFor([&] { return answered; }));
  EXPECT_TRUE(outcome.ok());
  EXPECT_EQ(socket.RemoteAddress(), u"127.0.0.1");

  bool late = false;
  {
    GioDatagramSocket gone;
    gone.SetRemote(u"localhost", 1002, [&](const ChatError&) { late = true; });
  }
  testing::Pump(std::chrono::milliseconds(200));
  EXPECT_FALSE(late);

  // A numeric address needs no lookup: the answer comes at once.
  bool at_once = false;
  socket.SetRemote(u"127.0.0.1", 1001, [&](const ChatError& e) { at_once = e.ok(); });
  EXPECT_TRUE(at_once);
}

}  // namespace
}  // namespace mirune
