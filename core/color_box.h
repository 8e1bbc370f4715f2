// SPDX-License-Identifier: GPL-3.0-or-later
// A borderless filled rectangle (the indicators, selection bars and lamps).
#pragma once

#include <gtkmm/drawingarea.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace mirune {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
  bool operator!=(const Rgb& o) const { return !(*this == o); }
};

inline constexpr Rgb kDarkBlue{0, 0, 192};
inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kLightCyan{128, 255, 255};
inline constexpr Rgb kBlue{0, 0, 255};
inline constexpr Rgb kLightGrey{224, 224, 224};

class ColorBox : public Gtk::DrawingArea {
 public:
  explicit ColorBox(Rgb fill = kDarkBlue) : fill_(fill) {
    set_draw_func([this](const Cairo::RefPtr<Cairo::Context>& cr, int w, int h) {
      cr->set_source_rgb(fill_.r / 255.0, fill_.g / 255.0, fill_.b / 255.0);
      cr->rectangle(0, 0, w, h);
      cr->fill();
    });
  }
  void set_fill(Rgb fill) {
    const bool changed = fill != fill_;
    fill_ = fill;
    queue_draw();
    if (changed) Describe();
  }
  Rgb fill() const { return fill_; }
  // What the colour means, in words, for assistive tools: `words` turns a
  // fill into the box's accessible name, which follows every change.
  void set_words(std::function<std::string(Rgb)> words) {
    words_ = std::move(words);
    Describe();
  }

 private:
  void Describe() {
    if (!words_) return;
    const std::string text = words_(fill_);
    gtk_accessible_update_property(GTK_ACCESSIBLE(gobj()), GTK_ACCESSIBLE_PROPERTY_LABEL,
                                   text.c_str(), -1);
  }

  Rgb fill_;
  std::function<std::string(Rgb)> words_;
};

}  // namespace mirune
