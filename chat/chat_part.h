// PLACEHOLDER: to be replaced by the chat part.
#pragma once

#include <gtkmm/fixed.h>

#include "app/main_state.h"

namespace mirune {

class ChatPart {
 public:
  explicit ChatPart(PartContext ctx) : ctx_(ctx) {}
  // Builds this part's controls into the main window's fixed layout.
  void Build(Gtk::Fixed& fixed);

 private:
  PartContext ctx_;
};

}  // namespace mirune
