// The demo BBS on cpp-httplib: the site behind an HTTP server that listens
// on 127.0.0.1 only and logs every request on one line.
#pragma once

#include <functional>
#include <memory>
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
  // Holds every answer this long before it is given (a slow BBS, for
  // tests and benchmarks); 0 answers at once. Set before Run().
  void SetDelayMs(int delay_ms) { delay_ms_ = delay_ms; }
  // Serves until Stop(); returns at once when Bind failed.
  void Run();
  void Stop();
  bool running() const;

 private:
  BbsSite& site_;
  std::function<void(const std::string&)> log_;
  std::unique_ptr<httplib::Server> server_;
  int delay_ms_ = 0;
};

}  // namespace mirune::demo_bbs
