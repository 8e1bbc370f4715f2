// SPDX-License-Identifier: GPL-3.0-or-later
// The reader's memory beside a bare window with two web views.
//
// Runs, each in its own process under the same display:
//   1. this program with --reader: the main window as the reader starts it
//      (the renderer chosen as main() does, real WebKit panes), in a fresh
//      application directory with a settings file, so both panes open the
//      help pages;
//   2. footprint_bare_window: a gtkmm window of the same size with two
//      default web views showing the same two pages.
//   3. footprint_bare_window --floor: the least a window of that size with
//      one web view costs here (no accelerated compositing, cairo renderer,
//      document-viewer cache model), showing the first help page.
// Each, once its pages have loaded and settled for 3 s, sums the
// proportional set size (PSS, /proc/<pid>/smaps_rollup) over itself and
// every process below it (the web engine's web and network processes). The
// ratio reader / bare is the figure (aim: 0.45 or less); floor / bare is as
// low as any reader built on this engine can go, and reader / floor what
// the reader adds to it. Needs a display:
//
//   xvfb-run -a build/bin/footprint_bench [--rounds N]   (default 3)
#include <gtk/gtk.h>
#include <gtkmm/init.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/renderer.h"
#include "bench/footprint_report.h"
#include "common/cp932.h"
#include "core/config.h"
#include "tests/fakes/gtk_test_util.h"

namespace {

using namespace mirune;

int RunReader() {
  PreferCairoRenderer();
  if (!gtk_init_check()) {
    std::fprintf(stderr, "footprint_bench: no display\n");
    return 1;
  }
  Gtk::init_gtkmm_internals();
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("mirune_footprint_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  {
    std::ofstream f(dir / "mirune.ini", std::ios::binary | std::ios::trunc);
    for (const char16_t* line :
         {u"太郎", u"pw", u"taro@example.jp", u"http://taro.test/", u"2001/01/10 21:05:33"}) {
      f << EncodeCp932(line).bytes << "\r\n";
    }
  }
  int status = 0;
  {
    MainWindowOptions options;
    options.app_dir = dir.string();
    Addresses addresses = DefaultAddresses(dir.string());
    addresses.HomeBaseUrl = FileUri(MIRUNE_HELP_DIR);
    options.addresses = addresses;
    MainWindow window(options);
    window.present();
    BrowserPane& wb1 = *window.controls().WB1;
    BrowserPane& wb2 = *window.controls().WB2;
    if (testing::WaitFor(
            [&] {
              return wb1.LocationName() == u"みるねの使い方" && wb2.LocationName() == u"みるね";
            },
            std::chrono::seconds(60))) {
      testing::Pump(std::chrono::seconds(3));  // let them paint and settle
      PrintTreePss(window.get_width(), window.get_height());
    } else {
      std::fprintf(stderr, "footprint_bench: the help pages did not load\n");
      status = 1;
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--reader") return RunReader();
  int rounds = 3;
  if (argc == 3 && std::string(argv[1]) == "--rounds") rounds = std::atoi(argv[2]);
  if ((argc != 1 && argc != 3) || rounds < 1) {
    std::fprintf(stderr, "usage: footprint_bench [--rounds N]\n");
    return 2;
  }
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
  const std::string bare = (self.parent_path() / "footprint_bare_window").string();

  // PSS shares each mapped page among the processes that map it, so other
  // programs running at the same time move both figures: the two sides
  // alternate, and the medians are compared.
  std::vector<long> readers, bares, floors;
  for (int round = 1; round <= rounds; ++round) {
    std::printf("round %d, reader (main window, both panes on the help pages):\n", round);
    MemorySide reader;
    if (!RunMemorySide({self.string(), "--reader"}, false, reader)) {
      std::fprintf(stderr, "footprint_bench: the reader side failed\n");
      return 1;
    }
    std::printf("round %d, bare window (two default web views, default renderer):\n", round);
    const std::string width = std::to_string(reader.width), height = std::to_string(reader.height);
    MemorySide reference;
    if (!RunMemorySide({bare, MIRUNE_HELP_DIR, width, height}, true, reference)) {
      std::fprintf(stderr, "footprint_bench: the bare window failed\n");
      return 1;
    }
    std::printf("round %d, floor (one web view, no accelerated compositing, cairo):\n", round);
    MemorySide floor;
    if (!RunMemorySide({bare, MIRUNE_HELP_DIR, width, height, "--floor"}, true, floor)) {
      std::fprintf(stderr, "footprint_bench: the floor window failed\n");
      return 1;
    }
    readers.push_back(reader.pss_kib);
    bares.push_back(reference.pss_kib);
    floors.push_back(floor.pss_kib);
  }
  const double reader_kib = MedianOf(readers), bare_kib = MedianOf(bares),
               floor_kib = MedianOf(floors);
  std::printf(
      "whole-tree PSS, median of %d: reader %.1f MiB, bare window %.1f MiB, "
      "ratio %.2f (aim <= 0.45)\n",
      rounds, reader_kib / 1024.0, bare_kib / 1024.0, reader_kib / bare_kib);
  std::printf("floor %.1f MiB: floor / bare %.2f, reader / floor %.2f\n", floor_kib / 1024.0,
              floor_kib / bare_kib, reader_kib / floor_kib);
  return 0;
}
