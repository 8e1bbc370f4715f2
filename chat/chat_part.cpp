// SPDX-License-Identifier: GPL-3.0-or-later
#include "chat/chat_part.h"

#include "common/utf.h"
#include "core/commands.h"
#include "core/layout.h"
#include "platform/gio_datagram_socket.h"

namespace mirune {

ChatPart::ChatPart(PartContext ctx, std::string helper_path)
    : ctx_(ctx),
      helper_path_(std::move(helper_path)),
      make_socket_([helper = helper_path_] { return std::make_unique<GioDatagramSocket>(helper); }),
      clock_(std::make_shared<SystemClock>()) {}

void ChatPart::Build(Gtk::Fixed& fixed) {
  commandChat.set_name("commandChat");
  commandChat.add_css_class("compact");  // the caption within its place
  commandChat.set_label("みるねチャット");
  Place(fixed, commandChat, 12000, 5400, 1335, 375);
  BindCommand(ctx_.controls, commandChat, "chat", [this] { commandChat_Click(); });
}

// Shows the chat window without modality; an open one is only brought
// forward. A closed window is destroyed, so the next click loads a new one.
void ChatPart::commandChat_Click() {
  if (ChatWindow* open = *open_) {
    open->present();
    return;
  }
  auto* window = new ChatWindow(ctx_.state.poster, clock_, make_socket_(), FromUtf8(helper_path_));
  AdoptUntilClosed(open_, window);
  if (ctx_.app) ctx_.app->add_window(*window);
  window->present();
}

}  // namespace mirune
