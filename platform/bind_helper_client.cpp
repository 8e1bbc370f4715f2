// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/bind_helper_client.h"

#include <gio/gio.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/bind_helper_protocol.h"

namespace mirune {

namespace {

// The helper answers at once; a helper that hangs is not waited for longer.
constexpr int kAnswerTimeoutMs = 5000;

HelperBind Failure(int error, std::string detail) {
  HelperBind b;
  b.error = error;
  b.detail = std::move(detail);
  return b;
}

// Reads the helper's answer from `channel`.
HelperBind ReadAnswer(int channel) {
  pollfd p{channel, POLLIN, 0};
  int ready = 0;
  do {
    ready = poll(&p, 1, kAnswerTimeoutMs);
  } while (ready < 0 && errno == EINTR);
  if (ready <= 0) return Failure(ETIMEDOUT, "the port helper did not answer");

  HelperReply reply = 0;
  iovec iov{&reply, sizeof reply};
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
  msghdr msg{};
  msg.msg_iov = &iov;
  msg.msg_iovlen = 1;
  msg.msg_control = control;
  msg.msg_controllen = sizeof control;
  const ssize_t n = recvmsg(channel, &msg, MSG_CMSG_CLOEXEC);
  int fd = -1;
  for (cmsghdr* c = CMSG_FIRSTHDR(&msg); n > 0 && c; c = CMSG_NXTHDR(&msg, c)) {
    if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_RIGHTS &&
        c->cmsg_len == CMSG_LEN(sizeof(int))) {
      std::memcpy(&fd, CMSG_DATA(c), sizeof fd);
    }
  }
  if (n != static_cast<ssize_t>(sizeof reply)) {
    if (fd >= 0) close(fd);
    return Failure(EPROTO, "the port helper ended without an answer");
  }
  if (reply != 0) {
    if (fd >= 0) close(fd);
    return Failure(reply, std::string("the port helper could not bind: ") + g_strerror(reply));
  }
  if (fd < 0) return Failure(EPROTO, "the port helper answered without a socket");
  HelperBind b;
  b.fd = fd;
  return b;
}

}  // namespace

HelperBind BindThroughHelper(const std::string& helper_path, int port) {
  int channel[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, channel) != 0) {
    return Failure(errno, std::string("socketpair: ") + g_strerror(errno));
  }
  GSubprocessLauncher* launcher = g_subprocess_launcher_new(G_SUBPROCESS_FLAGS_NONE);
  // The helper's end becomes its standard input; the launcher closes our
  // copy when it goes, so a helper that dies is seen as an end of file.
  g_subprocess_launcher_take_stdin_fd(launcher, channel[1]);
  const std::string port_text = std::to_string(port);
  GError* error = nullptr;
  GSubprocess* helper = g_subprocess_launcher_spawn(launcher, &error, helper_path.c_str(),
                                                    port_text.c_str(), nullptr);
  g_object_unref(launcher);
  if (!helper) {
    HelperBind b = Failure(
        ENOENT, std::string("cannot start the port helper ") + helper_path + ": " + error->message);
    g_error_free(error);
    close(channel[0]);
    return b;
  }
  HelperBind b = ReadAnswer(channel[0]);
  close(channel[0]);
  if (b.fd < 0) g_subprocess_force_exit(helper);
  // The helper ends right after its answer; reap it.
  g_subprocess_wait(helper, nullptr, nullptr);
  if (b.fd < 0 && b.error == EPROTO && g_subprocess_get_if_exited(helper) &&
      g_subprocess_get_exit_status(helper) == kHelperRefused) {
    b.error = EINVAL;
    b.detail = "the port helper refused port " + port_text;
  }
  g_object_unref(helper);
  return b;
}

}  // namespace mirune
