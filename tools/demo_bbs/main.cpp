// SPDX-License-Identifier: GPL-3.0-or-later
// demo_bbs: a local stand-in for the BBS, for trying the reader out and for
// its end-to-end tests.
//
//   demo_bbs [--port N] [--clock "YYYY/MM/DD H:MM:SS"] [--state FILE] [--log FILE]
//            [--delay-ms N] [--long-threads]
//
// --port   port on 127.0.0.1 (default 8930; 0 picks a free one). The first
//          output line is "listening on 127.0.0.1:<port>".
// --clock  a fixed clock: the seed board's dates and every post time follow
//          it (each post one second after the one before).
// --state  keeps the board in FILE across restarts (written whole after each
//          post); without it the board lives in memory only.
// --log    appends the request lines to FILE instead of standard output.
// --long-threads  adds two long threads to hikoshima (one of 1,000 comments
//           with reply anchors) for trying the reading aids.
// --delay-ms  holds every answer N milliseconds after its request is logged
//          (a slow BBS, for tests, benchmarks and trying the reader).
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "common/file_write.h"
#include "common/text_lines.h"
#include "tools/demo_bbs/civil_time.h"
#include "tools/demo_bbs/seed.h"
#include "tools/demo_bbs/server.h"
#include "tools/demo_bbs/state_file.h"

namespace {

using namespace mirune;
using namespace mirune::demo_bbs;

struct Flags {
  int port = 8930;
  std::string clock;
  std::string state;
  std::string log;
  long delay_ms = 0;
  bool long_threads = false;
};

void Usage() {
  std::fprintf(stderr,
               "usage: demo_bbs [--port N] [--clock \"YYYY/MM/DD H:MM:SS\"] [--state FILE] "
               "[--log FILE] [--delay-ms N] [--long-threads]\n");
}

std::optional<Flags> ParseFlags(int argc, char** argv) {
  Flags flags;
  for (int i = 1; i < argc; ++i) {
    const std::string name = argv[i];
    if (name == "--long-threads") {
      flags.long_threads = true;
      continue;
    }
    if (i + 1 >= argc) return std::nullopt;
    const std::string value = argv[++i];
    if (name == "--port") {
      char* end = nullptr;
      const long port = std::strtol(value.c_str(), &end, 10);
      if (value.empty() || *end != '\0' || port < 0 || port > 65535) return std::nullopt;
      flags.port = static_cast<int>(port);
    } else if (name == "--clock") {
      flags.clock = value;
    } else if (name == "--state") {
      flags.state = value;
    } else if (name == "--log") {
      flags.log = value;
    } else if (name == "--delay-ms") {
      char* end = nullptr;
      const long delay = std::strtol(value.c_str(), &end, 10);
      if (value.empty() || *end != '\0' || delay < 0 || delay > 3600000) return std::nullopt;
      flags.delay_ms = delay;
    } else {
      return std::nullopt;
    }
  }
  return flags;
}

// One line per request, flushed at once, from whichever server thread.
class RequestLog {
 public:
  explicit RequestLog(std::FILE* out) : out_(out) {}
  void Write(const std::string& line) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::fprintf(out_, "%s\n", line.c_str());
    std::fflush(out_);
  }

 private:
  std::FILE* out_;
  std::mutex mutex_;
};

// The saved board when there is one, else the seed board.
std::optional<BbsStore> InitialBoard(const Flags& flags, const DateTime& now) {
  if (!flags.state.empty()) {
    if (std::optional<std::string> bytes = ReadFileBytes(flags.state)) {
      std::optional<BbsStore> saved = LoadState(*bytes);
      if (!saved) std::fprintf(stderr, "demo_bbs: %s is no board file\n", flags.state.c_str());
      return saved;
    }
  }
  BbsStore store;
  SeedStore(store, now);
  if (flags.long_threads) SeedLongThreads(store, now);
  return store;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Flags> flags = ParseFlags(argc, argv);
  if (!flags) {
    Usage();
    return 2;
  }
  std::unique_ptr<Clock> clock = std::make_unique<SystemClock>();
  if (!flags->clock.empty()) {
    const std::optional<DateTime> at = ParseDateTime(flags->clock);
    if (!at) {
      std::fprintf(stderr, "demo_bbs: --clock wants \"YYYY/MM/DD H:MM:SS\"\n");
      return 2;
    }
    clock = std::make_unique<FixedClock>(*at);
  }
  std::optional<BbsStore> board = InitialBoard(*flags, clock->Now());
  if (!board) return 1;
  std::function<void(const BbsStore&)> save;
  if (!flags->state.empty()) {
    const std::string path = flags->state;
    save = [path](const BbsStore& store) {
      if (!WriteFileAtomic(path, SaveState(store))) {
        std::fprintf(stderr, "demo_bbs: cannot write %s\n", path.c_str());
      }
    };
    save(*board);
  }
  std::FILE* log_file = stdout;
  if (!flags->log.empty() && !(log_file = std::fopen(flags->log.c_str(), "a"))) {
    std::fprintf(stderr, "demo_bbs: cannot open %s\n", flags->log.c_str());
    return 1;
  }
  RequestLog log(log_file);

  // SIGINT and SIGTERM end the server; they are taken by sigwait below, so
  // every thread started from here on has them blocked.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  BbsSite site(std::move(*board), *clock, save);
  DemoServer server(site, [&log](const std::string& line) { log.Write(line); });
  server.set_answer_delay(std::chrono::milliseconds(flags->delay_ms));
  const int port = server.Bind(flags->port);
  if (port <= 0) {
    std::fprintf(stderr, "demo_bbs: cannot listen on %s:%d\n", kListenHost, flags->port);
    return 1;
  }
  std::printf("listening on %s:%d\n", kListenHost, port);
  std::fflush(stdout);
  std::atomic<bool> done{false};
  std::thread serving([&server, &done] {
    server.Run();
    done = true;
  });
  int signal = 0;
  sigwait(&stop_signals, &signal);
  while (!done) {  // a stop before the server runs would be lost: repeat it
    server.Stop();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  serving.join();
  if (log_file != stdout) std::fclose(log_file);
  return 0;
}
