// PLACEHOLDER: to be replaced by the reading part.
#pragma once

#include <gtkmm/fixed.h>

#include "app/main_state.h"

namespace mirune {

class ReadingPart {
 public:
  explicit ReadingPart(PartContext ctx) : ctx_(ctx) {}
  // Builds this part's controls into the main window's fixed layout.
  void Build(Gtk::Fixed& fixed);
  // WB1's navigation-complete notification.
  void WB1_NavigateComplete2();

 private:
  PartContext ctx_;
};

}  // namespace mirune
