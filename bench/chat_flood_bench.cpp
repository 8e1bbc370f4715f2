// SPDX-License-Identifier: GPL-3.0-or-later
// The chat window's memory under a flood: 300 datagrams of 60 KB sent to a
// shown chat window over a real UDP socket on 127.0.0.1, then △クリア.
// Each datagram is taken in before the next is sent (none dropped). Prints
// the resident set size (RSS) of this whole process at the start,
// after the flood has been shown, and after clearing, and the two figures:
// growth (aim: under 60 MB) and what stays after clearing (aim: within
// 20 MB of the start). Binds the chat's ports 1001 and 1002 (root or the
// capability), and needs a display:
//
//   xvfb-run -a build/bin/chat_flood_bench [--datagrams N] [--bytes B]
#include <arpa/inet.h>
#include <gtk/gtk.h>
#include <gtkmm/init.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/renderer.h"
#include "chat/chat_messages.h"
#include "chat/chat_window.h"
#include "common/cp932.h"
#include "core/gtk_text.h"
#include "core/poster_settings.h"
#include "platform/gio_datagram_socket.h"
#include "tests/fakes/gtk_test_util.h"

namespace {

using namespace mirune;

double RssMiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  }
  return 0;
}

// 60 KB of CP932 text in one line: kanji, kana and ASCII, as a flood might
// carry.
std::string FloodText(std::size_t bytes, int n) {
  const std::u16string piece = u"洪水のテストです。flood line " + std::u16string(1, u'0' + n % 10);
  const std::string unit = EncodeCp932(piece).bytes;
  std::string out;
  while (out.size() + unit.size() <= bytes) out += unit;
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  int datagrams = 300;
  std::size_t bytes = 60 * 1024;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--datagrams") == 0) datagrams = std::atoi(argv[++i]);
    if (std::strcmp(argv[i], "--bytes") == 0) bytes = std::strtoul(argv[++i], nullptr, 10);
  }
  PreferCairoRenderer();  // as the reader's main() does
  if (!gtk_init_check()) {
    std::fprintf(stderr, "chat_flood_bench: no display\n");
    return 1;
  }
  Gtk::init_gtkmm_internals();
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("mirune_chat_flood_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  auto poster = std::make_shared<PosterSettings>();
  poster->Set({u"花子", u"", u"", u""});
  auto clock = std::make_shared<SystemClock>();
  int status = 0;
  {
    auto window =
        std::make_unique<ChatWindow>(poster, clock, std::make_unique<GioDatagramSocket>(), u"/opt");
    window->present();
    window->OSvr.set_active(false);  // answering: binds 1002, hears 1001
    SetText(window->THost, u"127.0.0.1");
    testing::Click(window->CBind);
    testing::WaitFor([&] { return window->bound(); });
    if (!window->bound()) {
      std::fprintf(stderr, "chat_flood_bench: cannot bind the chat's port 1002\n");
      return 1;
    }
    int peer = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    from.sin_port = htons(kCallingPort);
    inet_pton(AF_INET, "127.0.0.1", &from.sin_addr);
    if (bind(peer, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0) {
      std::fprintf(stderr, "chat_flood_bench: cannot bind the peer's port 1001\n");
      return 1;
    }
    sockaddr_in to = from;
    to.sin_port = htons(kAnsweringPort);
    testing::Pump(std::chrono::milliseconds(1000));
    const double start = RssMiB();

    const std::size_t before = window->LBModel()->get_n_items();
    for (int i = 0; i < datagrams; ++i) {
      const std::string text = FloodText(bytes, i);
      sendto(peer, text.data(), text.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
      // Each is taken in before the next is sent: the socket's receive
      // buffer holds only a few of this size, and a dropped one would make
      // the figure smaller than the flood.
      const std::size_t expected = before + static_cast<std::size_t>(i) + 1;
      testing::WaitFor([&] { return window->LBModel()->get_n_items() >= expected; },
                       std::chrono::seconds(2));
    }
    const std::size_t received = window->LBModel()->get_n_items() - before;
    testing::Pump(std::chrono::milliseconds(2000));  // shown and painted
    const double flooded = RssMiB();

    testing::Click(window->Command1);  // △クリア
    testing::Pump(std::chrono::milliseconds(2000));
    const double cleared = RssMiB();
    close(peer);

    std::printf("datagrams received %zu of %d (%zu bytes each)\n", received, datagrams, bytes);
    std::printf("RSS: start %.1f MiB, after the flood %.1f MiB, after clearing %.1f MiB\n", start,
                flooded, cleared);
    std::printf(
        "growth %.1f MiB (aim < 60), after clearing %+.1f MiB from the start (aim "
        "within 20)\n",
        flooded - start, cleared - start);
    if (received != static_cast<std::size_t>(datagrams)) status = 1;
  }
  std::filesystem::remove_all(dir);
  return status;
}
