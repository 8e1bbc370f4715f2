// Fixed layout in twips (15 twips to the pixel).
#pragma once

#include <gtkmm/fixed.h>
#include <gtkmm/widget.h>

namespace mirune {

constexpr int TwipsToPx(int twips) { return (twips + 7) / 15; }

// Puts `w` into `fixed` at (left, top) with the given size, all in twips.
inline void Place(Gtk::Fixed& fixed, Gtk::Widget& w, int left, int top, int width, int height) {
  w.set_size_request(TwipsToPx(width), TwipsToPx(height));
  fixed.put(w, TwipsToPx(left), TwipsToPx(top));
}

}  // namespace mirune
