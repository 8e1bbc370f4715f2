// SPDX-License-Identifier: GPL-3.0-or-later
// A loopback HTTP server that answers every request with its status line,
// its headers and the start of a page, and then sends nothing more: a page
// that never finishes loading. It keeps every connection open until it is
// destroyed and records each request line ("GET /path HTTP/1.1").
//
//   StallingServer server;                    // 127.0.0.1, a free port
//   std::string base = server.base_url();     // "http://127.0.0.1:<port>/"
//   bool asked = server.Asked("GET /program/search_exec.php3");
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace mirune::testing {

class StallingServer {
 public:
  StallingServer() {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        listen(listener_, 16) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
      return;
    }
    port_ = ntohs(addr.sin_port);
    worker_ = std::thread([this] { Serve(); });
  }
  ~StallingServer() {
    stop_ = true;
    if (worker_.joinable()) worker_.join();
    for (int fd : clients_) {
      if (fd >= 0) close(fd);
    }
    if (listener_ >= 0) close(listener_);
  }
  StallingServer(const StallingServer&) = delete;
  StallingServer& operator=(const StallingServer&) = delete;

  bool ok() const { return port_ != 0; }
  std::string base_url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  bool Asked(const std::string& start) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const std::string& line : requests_) {
      if (line.rfind(start, 0) == 0) return true;
    }
    return false;
  }

 private:
  static constexpr char kHead[] =
      "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=Shift_JIS\r\n"
      "Content-Length: 100000\r\n\r\n<html><head><title>stalled</title></head><body><p>"
      // Enough of the page for the engine to commit it.
      "<!--................................................................"
      "................................................................"
      "................................................................"
      "................................................................"
      "................................................................"
      "................................................................"
      "................................................................"
      "................................................................-->";

  void Serve() {
    std::vector<std::string> pending;  // bytes read per client, until its head
    while (!stop_) {
      std::vector<pollfd> fds{{listener_, POLLIN, 0}};
      for (int fd : clients_) fds.push_back({fd, POLLIN, 0});
      if (poll(fds.data(), fds.size(), 50) <= 0) continue;
      if (fds[0].revents & POLLIN) {
        int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) {
          clients_.push_back(fd);
          pending.emplace_back();
        }
      }
      for (std::size_t i = 1; i < fds.size(); ++i) {
        if (!(fds[i].revents & (POLLIN | POLLHUP))) continue;
        char buf[4096];
        const ssize_t n = read(fds[i].fd, buf, sizeof buf);
        if (n <= 0) {  // the reader gave up: poll skips a negative descriptor
          close(fds[i].fd);
          clients_[i - 1] = -1;
          continue;
        }
        std::string& got = pending[i - 1];
        const bool had_head = got.find("\r\n\r\n") != std::string::npos;
        got.append(buf, static_cast<std::size_t>(n));
        if (had_head || got.find("\r\n\r\n") == std::string::npos) continue;
        {
          std::lock_guard<std::mutex> lock(mutex_);
          requests_.push_back(got.substr(0, got.find("\r\n")));
        }
        (void)!write(fds[i].fd, kHead, sizeof kHead - 1);
      }
    }
  }

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread worker_;
  std::vector<int> clients_;  // the worker's until it has ended
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
};

}  // namespace mirune::testing
