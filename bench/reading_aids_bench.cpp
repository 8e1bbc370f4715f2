// SPDX-License-Identifier: GPL-3.0-or-later
// The reading aids on the demo's thread of 1,000 comments (300 reply
// anchors, 20 muted, 500 new): their work on arrival against the page's own
// load time, and the reader's memory after reading that thread against a
// bare window with two web views. Needs a display:
//
//   xvfb-run -a build/bin/reading_aids_bench [--rounds N]   (default 5)
//
// 1. Time: one pane without the aids and one with them load the same page
//    from a loopback server, alternately; the load time is Navigate to the
//    load's end in the pane without aids, the aids' work is what their
//    script measures of itself in the page (finding the comments, anchors,
//    marks, mute). Ratio of the medians (aim: 0.10 or less).
// 2. Memory: this program with --reader <address> runs the main window, opens
//    the thread twice (read up to 500, then all 1,000) with the mute word in
//    the list, waits for the marks and sums the whole process tree's PSS;
//    footprint_bare_window gives the reference. Ratio (aim: 0.6 or less).
//    footprint_bare_window --floor with the thread's address gives the least
//    a window with one web view costs after going from the help page to the
//    thread (the engine then runs a web process for each, and one spare).
#include <glib.h>
#include <gtk/gtk.h>
#include <gtkmm/init.h>
#include <gtkmm/window.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/renderer.h"
#include "bench/footprint_report.h"
#include "common/cp932.h"
#include "common/utf.h"
#include "core/mute_list.h"
#include "platform/webkit_pane.h"
#include "tests/app/e2e_util.h"
#include "tools/demo_bbs/bbs_store.h"
#include "tools/demo_bbs/pages.h"
#include "tools/demo_bbs/seed.h"

namespace {

using namespace mirune;
using Clock = std::chrono::steady_clock;

// The demo's long thread as the demo BBS serves it.
std::string LongThreadPage() {
  demo_bbs::BbsStore store;
  const DateTime now{2001, 2, 3, 12, 0, 0};
  demo_bbs::SeedLongThreads(store, now);
  return demo_bbs::EncodePage(demo_bbs::ThreadPage(store.threads().front()));
}

std::filesystem::path FreshDir(const char* name) {
  const auto dir =
      std::filesystem::temp_directory_path() / (std::string(name) + "_" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

int RunReader(const std::string& base) {
  PreferCairoRenderer();
  if (!gtk_init_check()) return 1;
  Gtk::init_gtkmm_internals();
  const auto dir = FreshDir("mirune_aids_footprint");
  {
    std::ofstream f(dir / "mirune.ini", std::ios::binary | std::ios::trunc);
    for (const char16_t* line : {u"太郎", u"pw", u"", u"", u"2001/01/10 21:05:33"}) {
      f << EncodeCp932(line).bytes << "\r\n";
    }
  }
  MuteList(dir.string() + "/" + kMuteListFileName).Add(ToUtf8(demo_bbs::kLongThreadMuteWord));
  int status = 1;
  {
    MainWindowOptions options;
    options.app_dir = dir.string();
    Addresses addresses = DefaultAddresses(dir.string());
    addresses.HomeBaseUrl = FileUri(MIRUNE_HELP_DIR);
    addresses.BbsBaseUrl = FromUtf8(base);
    options.addresses = addresses;
    MainWindow window(options);
    window.present();
    BrowserPane& wb1 = *window.controls().WB1;
    int fresh = -1;
    wb1.signal_new_comments().connect([&](int n) { fresh = n; });
    testing::WaitFor([&] { return wb1.LocationName() == u"みるねの使い方"; },
                     std::chrono::seconds(60));
    wb1.Navigate(FromUtf8(base + "hikoshima/200001_500.html"));
    testing::WaitFor([&] { return fresh == 0; }, std::chrono::seconds(60));
    testing::Pump(std::chrono::seconds(1));
    fresh = -1;
    wb1.Navigate(FromUtf8(base + "hikoshima/200001_1000.html"));
    if (testing::WaitFor([&] { return fresh > 0; }, std::chrono::seconds(60))) {
      testing::Pump(std::chrono::seconds(3));
      std::printf("new comments marked: %d\n", fresh);
      PrintTreePss(window.get_width(), window.get_height());
      status = 0;
    }
  }
  std::filesystem::remove_all(dir);
  return status;
}

// Loads `url` in `pane` and returns the time to the load's end.
double LoadMs(WebKitPane& pane, const std::u16string& url) {
  bool done = false;
  auto c = pane.signal_progress_change().connect([&](int32_t, int32_t max) {
    if (max == 0) done = true;
  });
  const auto start = Clock::now();
  pane.Navigate(url);
  testing::WaitFor([&] { return done; }, std::chrono::seconds(60));
  c.disconnect();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--reader") return RunReader(argv[2]);
  int rounds = 5;
  if (argc == 3 && std::string(argv[1]) == "--rounds") rounds = std::max(1, std::atoi(argv[2]));
  PreferCairoRenderer();
  if (!gtk_init_check()) {
    std::fprintf(stderr, "reading_aids_bench: no display\n");
    return 1;
  }
  Gtk::init_gtkmm_internals();

  const std::string page = LongThreadPage();
  testing::LoopbackServer server;
  server.server().Get(R"(/hikoshima/200001_(\d+)\.html)",
                      [&](const httplib::Request&, httplib::Response& res) {
                        res.set_content(page, "text/html; charset=Shift_JIS");
                      });
  if (!server.Start()) return 1;
  const std::string base = server.url("/");
  const std::u16string url = FromUtf8(base + "hikoshima/200001_1000.html");

  // 1. Time.
  const auto dir = FreshDir("mirune_aids_bench");
  MuteList mute(dir.string() + "/" + kMuteListFileName);
  mute.Add(ToUtf8(demo_bbs::kLongThreadMuteWord));
  ReadingAidsOptions aids;
  aids.bbs_base = base;
  aids.mute = &mute;
  WebKitPane bare(WebKitPane::Options{"bare", nullptr, false, {}, {}, {}});
  WebKitPane::Options with_options{"aids", &bare, false, {}, {}, {}};
  with_options.aids = aids;
  WebKitPane with(with_options);
  Gtk::Box box(Gtk::Orientation::HORIZONTAL);  // outlives the window that holds it
  Gtk::Window window;
  bare.widget()->set_size_request(780, 465);
  with.widget()->set_size_request(780, 465);
  box.append(*bare.widget());
  box.append(*with.widget());
  window.set_child(box);
  window.present();
  PageArrival arrival;
  bool arrived = false;
  with.aids()->signal_arrived().connect([&](const PageArrival& a) {
    arrival = a;
    arrived = true;
  });
  std::vector<double> loads, work, scroll, later;
  LoadMs(bare, url);  // warm the caches and the web process
  LoadMs(with, url);  // the aids' pane now shows the thread's address
  testing::WaitFor([&] { return arrived; }, std::chrono::seconds(60));  // its report comes late
  for (int round = 0; round < rounds; ++round) {
    // Each load starts with both panes idle: the aids' work a task after
    // the arrival, and the pages' layout, would otherwise slow the other
    // pane's load (one web process serves both).
    testing::Pump(std::chrono::milliseconds(500));
    loads.push_back(LoadMs(bare, url));
    testing::Pump(std::chrono::milliseconds(500));
    // As the reading part does at the commit: read up to 500 before.
    with.SetPreviousReadUpTo(500);
    arrived = false;
    LoadMs(with, url);
    testing::WaitFor([&] { return arrived; }, std::chrono::seconds(60));
    if (!arrived || arrival.comments != 1000) {
      std::fprintf(stderr, "reading_aids_bench: the aids did not report the thread\n");
      return 1;
    }
    work.push_back(arrival.ms);
    scroll.push_back(arrival.scroll_ms);
    later.push_back(arrival.later_ms);
    std::printf(
        "round %d: page load %.1f ms, aids %.1f ms + scroll %.1f ms, a task later %.1f ms "
        "(comments %d, new %d, muted %d)\n",
        round + 1, loads.back(), work.back(), scroll.back(), later.back(), arrival.comments,
        arrival.fresh, arrival.muted);
  }
  const double load = MedianOf(loads), aid = MedianOf(work), moved = MedianOf(scroll),
               rest = MedianOf(later);
  std::printf("arrival work: aids %.1f ms / page load %.1f ms = ratio %.3f (aim <= 0.10)\n", aid,
              load, aid / load);
  std::printf("with the scroll to the first new comment: %.1f ms, ratio %.3f\n", aid + moved,
              (aid + moved) / load);
  std::printf(
      "a task later (the other new comments' marks, the reply anchors): %.1f ms, ratio %.3f; "
      "all of it %.1f ms, ratio %.3f\n",
      rest, rest / load, aid + moved + rest, (aid + moved + rest) / load);
  std::filesystem::remove_all(dir);

  // 2. Memory.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
  const std::string bare_window = (self.parent_path() / "footprint_bare_window").string();
  MemorySide reader, reference, floor;
  std::printf("reader after the thread:\n");
  bool ran = RunMemorySide({self.string(), "--reader", base}, false, reader);
  const std::string width = std::to_string(reader.width), height = std::to_string(reader.height);
  std::printf("bare window (two default web views):\n");
  ran = ran && RunMemorySide({bare_window, MIRUNE_HELP_DIR, width, height}, true, reference);
  std::printf("floor (one web view, no accelerated compositing, cairo; help, then the thread):\n");
  ran = ran && RunMemorySide({bare_window, MIRUNE_HELP_DIR, width, height, "--floor", ToUtf8(url)},
                             true, floor);
  if (!ran) {
    std::fprintf(stderr, "reading_aids_bench: a memory side failed\n");
    return 1;
  }
  std::printf("whole-tree PSS: reader %.1f MiB, bare window %.1f MiB, ratio %.2f (aim <= 0.6)\n",
              reader.pss_kib / 1024.0, reference.pss_kib / 1024.0,
              static_cast<double>(reader.pss_kib) / reference.pss_kib);
  std::printf("floor %.1f MiB: floor / bare %.2f, reader / floor %.2f\n", floor.pss_kib / 1024.0,
              static_cast<double>(floor.pss_kib) / reference.pss_kib,
              static_cast<double>(reader.pss_kib) / floor.pss_kib);
  return 0;
}
