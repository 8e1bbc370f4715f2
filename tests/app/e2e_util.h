// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers of the end-to-end tests: the bundled help pages, a loopback HTTP
// server and window screenshots.
#pragma once

#include <gtk/gtk.h>
#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

#include "core/config.h"
#include "tests/e2e_support/screenshot.h"
#include "tests/fakes/gtk_test_util.h"

namespace mirune::testing {

inline std::u16string HelpPage(const std::string& name) {
  return FileUri(std::string(MIRUNE_HELP_DIR) + name);
}

// An HTTP server on 127.0.0.1 at a free port, serving from its own thread.
class LoopbackServer {
 public:
  LoopbackServer() = default;
  ~LoopbackServer() { Stop(); }
  httplib::Server& server() { return server_; }
  // Starts after the handlers have been set.
  bool Start() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return false;
    // The socket already listens: requests wait in its queue until the
    // thread accepts them.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() does nothing until the server runs: a test that ends at once
    // would otherwise leave the thread listening and hang in join().
    for (int i = 0; i < 5000 && !server_.is_running(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return server_.is_running();
  }
  void Stop() {
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
};

}  // namespace mirune::testing
