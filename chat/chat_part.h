// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's chat button "みるねチャット", which opens the chat
// window formChat: one at a time, loaded anew after it was closed. The chat
// window lives on after the main window has closed.
#pragma once

#include <gtkmm/button.h>
#include <gtkmm/fixed.h>

#include <functional>
#include <memory>
#include <string>

#include "chat/chat_window.h"
#include "core/datagram_socket.h"
#include "core/main_state.h"
#include "core/window_lifetime.h"

namespace mirune {

class ChatPart {
 public:
  // `helper_path`: this copy's port helper (AppFolders::helper_path),
  // asked for ports below 1024 and named in the advice when one is refused.
  ChatPart(PartContext ctx, std::string helper_path);
  // Builds this part's controls into the main window's fixed layout.
  void Build(Gtk::Fixed& fixed);

  void commandChat_Click();

  // The open chat window, or null.
  ChatWindow* formChat() const { return *open_; }

  // What new chat windows are made with. By default: a UDP socket and the
  // system clock, owned by the chat window itself since it outlives the
  // main window.
  using SocketFactory = std::function<std::unique_ptr<DatagramSocket>()>;
  void SetSocketFactory(SocketFactory factory) { make_socket_ = std::move(factory); }
  void SetClock(std::shared_ptr<const Clock> clock) { clock_ = std::move(clock); }

  Gtk::Button commandChat;

 private:
  PartContext ctx_;
  std::string helper_path_;  // the port helper, asked for ports below 1024
  SocketFactory make_socket_;
  std::shared_ptr<const Clock> clock_;
  // The open window, deleted once closed (core/window_lifetime.h).
  OpenWindow<ChatWindow> open_ = NoOpenWindow<ChatWindow>();
};

}  // namespace mirune
