// SPDX-License-Identifier: GPL-3.0-or-later
// The chat's port helper: it binds only the chat's ports and hands the
// socket over; with the capability on the helper alone, a reader run by a
// member of the group "mirune" binds port 1002 and talks to a peer, and any
// other ordinary user cannot run the helper at all.
#include <arpa/inet.h>
#include <glib.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "chat/chat_messages.h"
#include "common/app_dir.h"
#include "core/install_layout.h"
#include "platform/bind_helper_client.h"
#include "platform/bind_helper_protocol.h"

namespace mirune {
namespace {

namespace fs = std::filesystem;

std::string Helper() { return ExecutableDir() + MIRUNE_BIND_HELPER_NAME; }

// Runs `argv`; the exit status (or -1) and what it printed.
struct Ran {
  int status = -1;
  std::string out;
};
Ran RunSync(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  Ran r;
  gchar* out = nullptr;
  gint wait_status = 0;
  GError* error = nullptr;
  if (!g_spawn_sync(nullptr, argv.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, &out,
                    nullptr, &wait_status, &error)) {
    ADD_FAILURE() << "cannot run " << args[0] << ": " << error->message;
    g_error_free(error);
    return r;
  }
  r.out = out ? out : "";
  g_free(out);
  if (WIFEXITED(wait_status)) r.status = WEXITSTATUS(wait_status);
  return r;
}

int LocalPort(int fd) {
  sockaddr_in a{};
  socklen_t n = sizeof a;
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n) != 0) return -1;
  return ntohs(a.sin_port);
}

TEST(BindHelper, RefusesEveryPortButTheChats) {
  for (int port : {80, 1000, 1003, 8930, 0, 65535}) {
    SCOPED_TRACE(port);
    HelperBind b = BindThroughHelper(Helper(), port);
    EXPECT_EQ(b.fd, -1);
    EXPECT_EQ(b.error, EINVAL) << b.detail;
  }
  // Nothing but the bare port number is taken.
  for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
           {Helper()}, {Helper(), "1001x"}, {Helper(), "+1002"}, {Helper(), "1001", "1002"}}) {
    EXPECT_EQ(RunSync(args).status, kHelperRefused) << args.size();
  }
}

TEST(BindHelper, WithoutTheReadersSocketNothingIsBound) {
  // Standard input is not a socket: refused before any bind.
  EXPECT_EQ(RunSync({"sh", "-c", "exec \"$0\" 1002 </dev/null", Helper()}).status, kHelperRefused);
}

TEST(BindHelper, UnknownHelperIsAPermissionProblemNotACrash) {
  HelperBind b = BindThroughHelper("/nonexistent/mirune-bind-helper", 1002);
  EXPECT_EQ(b.fd, -1);
  EXPECT_EQ(b.error, ENOENT);
}

// The helper's socket arrives bound to the port asked for.
TEST(BindHelper, HandsOverASocketBoundToTheChatPort) {
  if (geteuid() != 0) GTEST_SKIP() << "binding port 1002 here needs root";
  HelperBind b = BindThroughHelper(Helper(), kAnsweringPort);
  ASSERT_GE(b.fd, 0) << b.detail;
  EXPECT_EQ(LocalPort(b.fd), kAnsweringPort);
  // A second bind of the same port is refused as in use.
  HelperBind again = BindThroughHelper(Helper(), kAnsweringPort);
  EXPECT_EQ(again.fd, -1);
  EXPECT_EQ(again.error, EADDRINUSE);
  close(b.fd);
}

// An ordinary user (in the group "mirune" or not), a copy of the helper
// installed as the package installs it (root:mirune, 0750) with (and
// without) the capability, and a peer on 127.0.0.1:1001.
class OrdinaryUserTest : public ::testing::Test {
 protected:
  static constexpr const char* kUser = "mirune-test";
  static constexpr const char* kGroup = "mirune";

  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to create a user and set a capability";
    if (RunSync({"id", "-u", kUser}).status != 0) {
      ASSERT_EQ(
          RunSync({"useradd", "--system", "--no-create-home", "--shell", "/bin/sh", kUser}).status,
          0);
    }
    if (getgrnam(kGroup) == nullptr) {
      ASSERT_EQ(RunSync({"groupadd", "--system", kGroup}).status, 0);
    }
    const group* g = getgrnam(kGroup);
    ASSERT_NE(g, nullptr);
    // The user is not a member by itself: membership comes only from
    // running it with the group (as a member's login would have it).
    const std::string groups = " " + RunSync({"id", "-nG", kUser}).out + " ";
    ASSERT_EQ(groups.find(std::string(" ") + kGroup + " "), std::string::npos)
        << kUser << " must not be a member of " << kGroup << " on this machine";
    char templ[] = "/tmp/mirune_helper_XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    dir_ = templ;
    chmod(dir_.c_str(), 0755);
    helper_ = dir_ + "/mirune-bind-helper";
    probe_ = dir_ + "/chat_helper_probe";
    fs::copy_file(Helper(), helper_);
    fs::copy_file(ExecutableDir() + "chat_helper_probe", probe_);
    ASSERT_EQ(chown(helper_.c_str(), 0, g->gr_gid), 0);
    chmod(helper_.c_str(), 0750);
    chmod(probe_.c_str(), 0755);
  }

  // Changing the owner drops a capability: granted after the chown.
  void GrantCapability() {
    ASSERT_EQ(RunSync({"setcap", "cap_net_bind_service=+ep", helper_}).status, 0)
        << "setcap needs a filesystem with extended attributes";
  }

  // The command line that runs `args` as the user, a member of the group
  // or not.
  std::vector<std::string> AsUser(bool member, std::vector<std::string> args) {
    std::vector<std::string> line = {"runuser", "-u", kUser};
    if (member) line.insert(line.end(), {"-G", kGroup});
    line.push_back("--");
    line.insert(line.end(), args.begin(), args.end());
    return line;
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  // Runs the probe as the user while a peer on port 1001 answers.
  Ran ProbeAsUser(int& peer_saw_port, std::string& peer_saw, bool member,
                  const char* mode = "helper-only") {
    int peer = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(kCallingPort);
    EXPECT_EQ(bind(peer, reinterpret_cast<sockaddr*>(&a), sizeof a), 0) << "port 1001 is taken";
    timeval timeout{10, 0};
    setsockopt(peer, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    std::thread answering([&] {
      char buffer[256];
      sockaddr_in from{};
      socklen_t n = sizeof from;
      ssize_t got =
          recvfrom(peer, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &n);
      if (got < 0) return;
      peer_saw.assign(buffer, static_cast<std::size_t>(got));
      peer_saw_port = ntohs(from.sin_port);
      const std::string reply = "\x82\xB1\x82\xF1\x82\xC9\x82\xBF\x82\xCD";  // こんにちは
      sendto(peer, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&from), n);
    });
    std::vector<std::string> args = {probe_, helper_, "1002", "1001"};
    if (std::string(mode) == "direct-first") args.push_back(mode);
    Ran r = RunSync(AsUser(member, args));
    shutdown(peer, SHUT_RDWR);
    answering.join();
    close(peer);
    return r;
  }

  std::string dir_, helper_, probe_;
};

TEST_F(OrdinaryUserTest, AMemberBindsPort1002ThroughTheHelperAndExchangesALine) {
  GrantCapability();
  int port = 0;
  std::string seen;
  Ran r = ProbeAsUser(port, seen, /*member=*/true);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(seen, "hello");
  EXPECT_EQ(port, kAnsweringPort);
  EXPECT_EQ(r.out, "\x82\xB1\x82\xF1\x82\xC9\x82\xBF\x82\xCD\n");
}

// Anyone else cannot even start the helper: no socket on the chat's ports,
// nothing reaches the peer.
TEST_F(OrdinaryUserTest, AUserOutsideTheGroupIsRefused) {
  GrantCapability();
  // The shell's status for a program it may not execute (126); a member
  // gets as far as the helper's own refusal of a standard input that is no
  // socket.
  const std::vector<std::string> start = {"sh", "-c", "exec \"$0\" 1002 </dev/null", helper_};
  EXPECT_EQ(RunSync(AsUser(false, start)).status, 126);
  EXPECT_EQ(RunSync(AsUser(true, start)).status, kHelperRefused);
  int port = 0;
  std::string seen;
  Ran r = ProbeAsUser(port, seen, /*member=*/false);
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.out, "bind failed: " +
                       std::to_string(static_cast<int>(ChatError::Kind::kPermissionDenied)) + "\n");
  EXPECT_TRUE(seen.empty());
}

// The reader's own order: a direct bind (refused to an ordinary user unless
// the system lets everyone bind port 1002), then the helper.
TEST_F(OrdinaryUserTest, ReaderFallsBackToTheHelperWhenRefused) {
  GrantCapability();
  int port = 0;
  std::string seen;
  Ran r = ProbeAsUser(port, seen, /*member=*/true, "direct-first");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(seen, "hello");
  EXPECT_EQ(port, kAnsweringPort);
}

TEST_F(OrdinaryUserTest, WithoutTheCapabilityTheBindIsRefused) {
  // (Through the helper only: a system letting everyone bind port 1002
  // would accept the direct bind.)
  int port = 0;
  std::string seen;
  Ran r = ProbeAsUser(port, seen, /*member=*/true);
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.out, "bind failed: " +
                       std::to_string(static_cast<int>(ChatError::Kind::kPermissionDenied)) + "\n");
  EXPECT_TRUE(seen.empty());
}

}  // namespace
}  // namespace mirune
