// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the demo BBS (tools/demo_bbs) as a child process for end-to-end tests.
//
// Header-only. A test target that includes it links the CMake target
// demo_bbs_process, which brings common_logic, the cpp-httplib client, a
// build dependency on the demo_bbs program and MIRUNE_DEMO_BBS_EXE, the
// program's path:
//   target_link_libraries(my_e2e_tests PRIVATE demo_bbs_process)
// (Options::exe overrides the path.)
//
// The server starts with --port 0 (a free port on 127.0.0.1, read back from
// its first output line), a fixed clock (--clock) and a request log file
// (--log). Its seed data is the same on every start; only the dates follow
// the clock: the default clock is today at 12:00:00 local time, so the
// demo's "today" is the reader's today. Each stored post moves the post time
// on by at least one second, so a new comment always changes the room's
// search answer for today. Options::delay_ms makes it a slow BBS (every
// answer held that long; the request is logged at once). The process is
// killed in the destructor.
//
//   mirune::DemoBbsProcess bbs;            // starts and waits for the port
//   ASSERT_TRUE(bbs.ok()) << bbs.error();
//   std::u16string base = bbs.base_url();  // u"http://127.0.0.1:<port>/"
//   auto threads = bbs.ThreadPaths("hikoshima");   // "/hikoshima/NNNNNN_C.html"
//   auto result = bbs.PostComment("hikoshima", "200021", u"本文", u"名前");
//   std::u16string page = bbs.FetchCp932("/hikoshima/");
//   bool asked = bbs.Logged("GET /program/search_exec.php3?room_name=hikoshima");
#pragma once

#include <fcntl.h>
#include <glib.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/cp932.h"

extern char** environ;

namespace mirune {

class DemoBbsProcess {
 public:
  struct Options {
    // "YYYY/MM/DD H:MM:SS"; empty = today at 12:00:00 local time.
    std::string clock;
    // Keeps the board across restarts when set (--state).
    std::string state_file;
    // Path of the demo_bbs executable; empty = MIRUNE_DEMO_BBS_EXE.
    std::string exe;
    // Holds every answer this many milliseconds (--delay-ms): a slow BBS.
    int delay_ms = 0;
  };

  // What the comment program answered.
  struct PostResult {
    int status = 0;       // HTTP status, 0 when the request failed
    std::u16string body;  // the answer page, decoded from CP932
    bool stored = false;  // the answer is the "stored" page
  };

  DemoBbsProcess() : DemoBbsProcess(Options{}) {}
  explicit DemoBbsProcess(Options options) { Start(std::move(options)); }
  ~DemoBbsProcess() { Stop(); }
  DemoBbsProcess(const DemoBbsProcess&) = delete;
  DemoBbsProcess& operator=(const DemoBbsProcess&) = delete;

  bool ok() const { return port_ > 0; }
  const std::string& error() const { return error_; }
  int port() const { return port_; }
  // The clock text the server was started with.
  const std::string& clock() const { return clock_; }
  // "http://127.0.0.1:<port>/", the reader's BbsBaseUrl for this server.
  std::u16string base_url() const { return Widen(base_url_utf8()); }
  std::string base_url_utf8() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

  // Every request so far, one line each: method, blank, path and query as
  // sent, for example "GET /program/search_exec.php3?room_name=ube&...".
  std::vector<std::string> RequestLog() const {
    std::vector<std::string> lines;
    std::ifstream in(dir_ + "/requests.log");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // True when some logged request line contains `text`.
  bool Logged(const std::string& text) const {
    for (const std::string& line : RequestLog()) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  // GET of a path ("/hikoshima/") on the server; the body decoded from
  // CP932, empty when the request failed.
  std::u16string FetchCp932(const std::string& path) const {
    httplib::Client client("127.0.0.1", port_);
    auto res = client.Get(path.c_str());
    if (!res) return {};
    return DecodeCp932(res->body);
  }

  // The room page's thread addresses, newest first, as server paths
  // ("/hikoshima/200024_5.html").
  std::vector<std::string> ThreadPaths(const std::string& room) const {
    httplib::Client client("127.0.0.1", port_);
    auto res = client.Get(("/" + room + "/").c_str());
    std::vector<std::string> paths;
    if (!res) return paths;
    const std::string needle = "href=\"../" + room + "/";
    for (std::size_t at = res->body.find(needle); at != std::string::npos;
         at = res->body.find(needle, at + 1)) {
      std::size_t start = at + 8;  // past href=".. keeps the leading "/"
      std::size_t end = res->body.find('"', start);
      if (end == std::string::npos) break;
      paths.push_back(res->body.substr(start, end - start));
    }
    return paths;
  }

  // Posts a comment the way the reader's reply form does: the seven fields
  // as application/x-www-form-urlencoded CP932.
  PostResult PostComment(const std::string& room, const std::string& thread_number,
                         const std::u16string& msg, const std::u16string& name = u"",
                         const std::u16string& passwd = u"", const std::u16string& mail = u"",
                         const std::u16string& url = u"") const {
    std::string body = "room_name=" + room + "&num=" + thread_number + "&msg=" + FormValue(msg) +
                       "&name=" + FormValue(name) + "&passwd=" + FormValue(passwd) +
                       "&mail=" + FormValue(mail) + "&url=" + FormValue(url);
    return PostForm("/program/comment.php3", body);
  }

  // Starts a thread through the new-thread form; the answer links the new
  // thread.
  PostResult CreateThread(const std::string& room, const std::u16string& title,
                          const std::u16string& msg, const std::u16string& name = u"") const {
    std::string body = "room_name=" + room + "&title=" + FormValue(title) +
                       "&msg=" + FormValue(msg) + "&name=" + FormValue(name) +
                       "&passwd=&mail=&url=";
    return PostForm("/program/new_sl.php3", body);
  }

  // Any urlencoded POST (the body as sent).
  PostResult PostForm(const std::string& path, const std::string& body) const {
    httplib::Client client("127.0.0.1", port_);
    auto res = client.Post(path.c_str(), body, "application/x-www-form-urlencoded");
    PostResult result;
    if (!res) return result;
    result.status = res->status;
    result.body = DecodeCp932(res->body);
    result.stored = result.body.find(u"書き込みました") != std::u16string::npos;
    return result;
  }

  // CP932 bytes of `text`, percent-encoded for a form body (all but letters,
  // digits and "-._~").
  static std::string FormValue(const std::u16string& text) {
    gchar* escaped = g_uri_escape_string(EncodeCp932(text).bytes.c_str(), nullptr, FALSE);
    std::string out = escaped;
    g_free(escaped);
    return out;
  }

 private:
  static std::u16string Widen(const std::string& ascii) {
    return std::u16string(ascii.begin(), ascii.end());
  }

  static std::string TodayAtNoon() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[64];
    std::snprintf(buf, sizeof(buf), "%04d/%02d/%02d 12:00:00", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday);
    return buf;
  }

  void Start(Options options) {
    std::string exe = options.exe;
#ifdef MIRUNE_DEMO_BBS_EXE
    if (exe.empty()) exe = MIRUNE_DEMO_BBS_EXE;
#endif
    if (exe.empty()) {
      error_ = "no demo_bbs executable (define MIRUNE_DEMO_BBS_EXE)";
      return;
    }
    clock_ = options.clock.empty() ? TodayAtNoon() : options.clock;
    char tmpl[] = "/tmp/demo_bbs_XXXXXX";
    if (!mkdtemp(tmpl)) {
      error_ = "cannot create a temporary folder";
      return;
    }
    dir_ = tmpl;
    std::vector<std::string> args = {
        exe, "--port", "0", "--clock", clock_, "--log", dir_ + "/requests.log"};
    if (!options.state_file.empty()) {
      args.push_back("--state");
      args.push_back(options.state_file);
    }
    if (options.delay_ms > 0) {
      args.push_back("--delay-ms");
      args.push_back(std::to_string(options.delay_ms));
    }
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string out = dir_ + "/stdout.txt";
    const std::string err = dir_ + "/stderr.txt";
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int rc = posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
      pid_ = -1;
      error_ = "cannot start " + exe;
      return;
    }
    WaitForPort(out);
  }

  // The first output line is "listening on 127.0.0.1:<port>".
  void WaitForPort(const std::string& out) {
    const std::string prefix = "listening on 127.0.0.1:";
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      std::ifstream in(out);
      std::string line;
      if (std::getline(in, line) && in.good() && line.rfind(prefix, 0) == 0) {
        port_ = std::atoi(line.c_str() + prefix.size());
        return;
      }
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        error_ = "demo_bbs ended before listening";
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    error_ = "demo_bbs did not report its port";
  }

  void Stop() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status = 0;
      waitpid(pid_, &status, 0);
      pid_ = -1;
    }
    if (!dir_.empty()) {
      for (const char* name : {"/requests.log", "/stdout.txt", "/stderr.txt"}) {
        std::remove((dir_ + name).c_str());
      }
      rmdir(dir_.c_str());
    }
  }

  pid_t pid_ = -1;
  int port_ = 0;
  std::string dir_;
  std::string clock_;
  std::string error_;
};

}  // namespace mirune
