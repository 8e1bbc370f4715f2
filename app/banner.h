// SPDX-License-Identifier: GPL-3.0-or-later
// A room's banner (2700 x 990 twips, 180 x 66 pixels at 96 DPI): the room's caption on the room's
// colour, drawn at run time.
#pragma once

#include <gtkmm/drawingarea.h>

#include <array>
#include <string>

namespace mirune {

class Banner : public Gtk::DrawingArea {
 public:
  Banner(std::string caption, std::array<unsigned char, 3> colour);

 private:
  void Draw(const Cairo::RefPtr<Cairo::Context>& cr, int width, int height);

  std::string caption_;
  std::array<unsigned char, 3> colour_;
};

}  // namespace mirune
