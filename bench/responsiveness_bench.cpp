// SPDX-License-Identifier: GPL-3.0-or-later
// How long the window stops answering while the BBS is slow, and how many
// requests a list and a thread visit cost the BBS.
//
// The real main window with WebKit panes and the real fetch, against the
// demo BBS holding every answer --delay-ms (default 2000) milliseconds. A
// main-loop timer every 5 ms records the longest gap between its runs while
// the list command (cmdList) runs and while the main pane visits a thread
// (until the reply form is shown). The stall is reported as a fraction of
// the delay (aim: 0.05 or less); the requests are counted in the demo BBS's
// log (aim: one each). Needs a display:
//
//   xvfb-run -a build/bin/responsiveness_bench [--delay-ms N]
#include <gtk/gtk.h>
#include <gtkmm/init.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "common/cp932.h"
#include "common/utf.h"
#include "core/config.h"
#include "tests/e2e_support/demo_bbs_process.h"
#include "tests/fakes/gtk_test_util.h"

namespace {

using namespace mirune;
using mirune::testing::WaitFor;

bool EndsWith(const std::u16string& text, const std::u16string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The longest gap between two runs of a 5 ms main-loop timer since Reset().
class StallMeter {
 public:
  StallMeter() {
    connection_ = Glib::signal_timeout().connect(
        [this] {
          const gint64 now = g_get_monotonic_time();
          if (now - last_ > longest_) longest_ = now - last_;
          last_ = now;
          return true;
        },
        5);
  }
  ~StallMeter() { connection_.disconnect(); }
  void Reset() {
    last_ = g_get_monotonic_time();
    longest_ = 0;
  }
  double longest_ms() const { return static_cast<double>(longest_) / 1000.0; }

 private:
  sigc::connection connection_;
  gint64 last_ = g_get_monotonic_time();
  gint64 longest_ = 0;
};

struct Figure {
  bool done = false;
  double stall_ms = 0;
  std::vector<std::string> requests;
};

// Runs `start` from the main loop (so the meter sees a handler that blocks),
// waits for `done`, then lets late requests arrive for a second.
Figure Measure(StallMeter& meter, const DemoBbsProcess& bbs, const std::function<void()>& start,
               const std::function<bool()>& done) {
  Figure figure;
  const std::size_t logged = bbs.RequestLog().size();
  meter.Reset();
  Glib::signal_idle().connect_once(start);
  figure.done = WaitFor(done, std::chrono::seconds(120));
  mirune::testing::Pump(std::chrono::seconds(1));
  figure.stall_ms = meter.longest_ms();
  const std::vector<std::string> log = bbs.RequestLog();
  figure.requests.assign(log.begin() + static_cast<std::ptrdiff_t>(std::min(logged, log.size())),
                         log.end());
  return figure;
}

void Report(const char* what, const Figure& figure, int delay_ms) {
  std::printf(
      "%-13s longest stall %7.1f ms = %.3f of the delay (aim <= 0.05); %zu requests "
      "(aim 1)%s\n",
      what, figure.stall_ms, figure.stall_ms / delay_ms, figure.requests.size(),
      figure.done ? "" : "  [did not finish]");
  for (const std::string& line : figure.requests) std::printf("    %s\n", line.c_str());
}

void WriteSettings(const std::filesystem::path& dir) {
  std::ofstream f(dir / "mirune.ini", std::ios::binary | std::ios::trunc);
  for (const std::u16string& line :
       {std::u16string(u"太郎"), std::u16string(u"pw"), std::u16string(u"taro@example.jp"),
        std::u16string(u"http://taro.test/"), std::u16string(u"2001/01/10 21:05:33")}) {
    f << EncodeCp932(line).bytes << "\r\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  int delay_ms = 2000;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::string(argv[i]) == "--delay-ms") delay_ms = std::atoi(argv[i + 1]);
  }
  if (delay_ms <= 0) {
    std::fprintf(stderr, "usage: responsiveness_bench [--delay-ms N]  (N > 0)\n");
    return 2;
  }
  if (!gtk_init_check()) {
    std::fprintf(stderr, "responsiveness_bench: no display (run it under xvfb-run -a)\n");
    return 1;
  }
  Gtk::init_gtkmm_internals();

  DemoBbsProcess::Options bbs_options;
  bbs_options.delay_ms = delay_ms;
  DemoBbsProcess bbs(bbs_options);
  if (!bbs.ok()) {
    std::fprintf(stderr, "responsiveness_bench: %s\n", bbs.error().c_str());
    return 1;
  }
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("mirune_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir / "log");
  WriteSettings(dir);

  int status = 0;
  {
    MainWindowOptions options;
    options.app_dir = dir.string();
    Addresses addresses = DefaultAddresses(dir.string());
    addresses.BbsBaseUrl = bbs.base_url();
    addresses.HomeBaseUrl = FileUri(MIRUNE_HELP_DIR);
    addresses.SearchHelperUrl = bbs.base_url() + u"search/";
    options.addresses = addresses;
    MainWindow window(options);
    window.present();
    BrowserPane& wb1 = *window.controls().WB1;
    BrowserPane& wb2 = *window.controls().WB2;
    if (!WaitFor([&] { return wb1.LocationName() == u"みるねの使い方"; })) {
      std::fprintf(stderr, "responsiveness_bench: the help pages did not load\n");
      status = 1;
    }
    window.cmdRoomHiko_Click();  // the room to list
    const std::vector<std::string> threads = bbs.ThreadPaths("hikoshima");

    std::printf("demo BBS delay %d ms; stall = longest gap of a 5 ms main-loop timer\n", delay_ms);
    StallMeter meter;
    const Figure list = Measure(
        meter, bbs, [&] { g_signal_emit_by_name(window.button("cmdList").gobj(), "clicked"); },
        [&] { return EndsWith(wb1.LocationURL(), u"/wb1.htm"); });
    Report("list", list, delay_ms);

    if (threads.empty()) {
      std::fprintf(stderr, "responsiveness_bench: the room lists no thread\n");
      status = 1;
    } else {
      const std::u16string thread = bbs.base_url() + FromUtf8(threads.front().substr(1));
      const Figure visit = Measure(
          meter, bbs, [&] { wb1.Navigate(thread); },
          [&] { return EndsWith(wb2.LocationURL(), u"/comment.htm"); });
      Report("thread visit", visit, delay_ms);
      if (!visit.done) status = 1;
    }
    if (!list.done) status = 1;
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return status;
}
