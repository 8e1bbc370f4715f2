// SPDX-License-Identifier: GPL-3.0-or-later
// The demo BBS on cpp-httplib: the site behind an HTTP server that listens
// on 127.0.0.1 only and logs every request on one line.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "tools/demo_bbs/bbs_site.h"

namespace httplib {
class Server;
}

namespace mirune::demo_bbs {

// The only address the server binds.
inline constexpr char kListenHost[] = "127.0.0.1";

class DemoServer {
 public:
  // `log` receives "METHOD /path?query" for every request before it is
  // answered.
  DemoServer(BbsSite& site, std::function<void(const std::string&)> log);
  ~DemoServer();
  DemoServer(const DemoServer&) = delete;
  DemoServer& operator=(const DemoServer&) = delete;

  // Binds 127.0.0.1:`port` (0: a free port) and tells the site the port.
  // The bound port, or -1.
  int Bind(int port);
  // Holds every answer `delay` after its request is logged (a slow BBS on
  // purpose); Stop() cuts the waits short. May change while serving.
  void set_answer_delay(std::chrono::milliseconds delay);
  // Serves until Stop(); returns at once when Bind failed.
  void Run();
  void Stop();
  bool running() const;

 private:
  // Waits the answer delay, or less when the server stops meanwhile.
  void HoldAnswer();

  BbsSite& site_;
  std::function<void(const std::string&)> log_;
  std::unique_ptr<httplib::Server> server_;
  std::chrono::milliseconds delay_{0};
  std::mutex stop_mutex_;  // guards delay_ and stopping_
  std::condition_variable stop_signal_;
  bool stopping_ = false;
};

}  // namespace mirune::demo_bbs
