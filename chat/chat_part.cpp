// PLACEHOLDER: to be replaced by the chat part.
#include "chat/chat_part.h"

namespace mirune {

void ChatPart::Build(Gtk::Fixed&) {}

}  // namespace mirune
