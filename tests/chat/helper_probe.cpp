// SPDX-License-Identifier: GPL-3.0-or-later
// A reader's socket in a process of its own, for running as another user:
//   chat_helper_probe <helper> <local port> <peer port> [direct-first]
// binds <local port> through the port helper (with "direct-first": as the
// reader does, a direct bind first and the helper when refused), sends
// "hello" to 127.0.0.1:<peer port> and prints the first datagram that comes
// back. Exit status: 0 answered, 3 the bind failed (its kind printed), 4 no
// answer.
#include <giomm/init.h>
#include <glibmm/main.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/gio_datagram_socket.h"

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) return 64;
  Gio::init();
  mirune::GioDatagramSocket socket(argv[1], argc == 5 && std::string(argv[4]) == "direct-first");
  const mirune::ChatError bound = socket.Bind(std::atoi(argv[2]));
  if (!bound.ok()) {
    std::printf("bind failed: %d\n", static_cast<int>(bound.kind));
    return 3;
  }
  std::string answer;
  bool answered = false;
  socket.signal_arrival().connect([&](const std::string& bytes, const std::u16string&, int) {
    answer = bytes;
    answered = true;
  });
  // A numeric address is taken at once.
  bool remote_set = false;
  socket.SetRemote(u"127.0.0.1", std::atoi(argv[3]),
                   [&](const mirune::ChatError& e) { remote_set = e.ok(); });
  if (!remote_set || !socket.Send("hello").ok()) return 5;
  auto context = Glib::MainContext::get_default();
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!answered && std::chrono::steady_clock::now() < end) context->iteration(false);
  if (!answered) return 4;
  std::printf("%s\n", answer.c_str());
  return 0;
}
