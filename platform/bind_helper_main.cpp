// SPDX-License-Identifier: GPL-3.0-or-later
// mirune-bind-helper: the only part of the reader that may carry the
// capability to bind ports below 1024. It binds one UDP port of the chat
// (1001 or 1002), hands the socket to the reader over its standard input (a
// Unix socket) and ends; it never runs the window or the web engine.
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/bind_helper_protocol.h"

namespace {

// Strictly decimal digits, nothing else.
long ParsePort(const char* text) {
  if (!text || !*text || std::strlen(text) > 5) return -1;
  for (const char* p = text; *p; ++p) {
    if (*p < '0' || *p > '9') return -1;
  }
  return std::strtol(text, nullptr, 10);
}

bool SendReply(int channel, mirune::HelperReply reply, int fd) {
  iovec iov{&reply, sizeof reply};
  msghdr msg{};
  msg.msg_iov = &iov;
  msg.msg_iovlen = 1;
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
  if (fd >= 0) {
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    cmsghdr* c = CMSG_FIRSTHDR(&msg);
    c->cmsg_level = SOL_SOCKET;
    c->cmsg_type = SCM_RIGHTS;
    c->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(c), &fd, sizeof fd);
  }
  return sendmsg(channel, &msg, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof reply);
}

}  // namespace

int main(int argc, char** argv) {
  const long port = argc == 2 ? ParsePort(argv[1]) : -1;
  if (!mirune::HelperMayBind(port)) {
    std::fprintf(stderr, "mirune-bind-helper: binds only UDP port 1001 or 1002\n");
    return mirune::kHelperRefused;
  }
  struct stat st {};
  if (fstat(STDIN_FILENO, &st) != 0 || !S_ISSOCK(st.st_mode)) {
    std::fprintf(stderr, "mirune-bind-helper: standard input must be the reader's socket\n");
    return mirune::kHelperRefused;
  }
  int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
  mirune::HelperReply reply = 0;
  if (fd < 0) {
    reply = errno;
  } else {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(static_cast<uint16_t>(port));
    // No address reuse: a port another program holds must fail here.
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      reply = errno;
      close(fd);
      fd = -1;
    }
  }
  const bool sent = SendReply(STDIN_FILENO, reply, fd);
  if (fd >= 0) close(fd);
  if (!sent) {
    std::fprintf(stderr, "mirune-bind-helper: cannot answer the reader: %s\n",
                 std::strerror(errno));
    return 1;
  }
  return reply == 0 ? 0 : 1;
}
