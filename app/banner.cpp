// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/banner.h"

#include <pangomm/layout.h>

#include "core/layout.h"
#include "core/room_table.h"

namespace mirune {

Banner::Banner(std::string caption, std::array<unsigned char, 3> colour)
    : caption_(std::move(caption)), colour_(colour) {
  add_css_class("mirune-banner");  // the caption's font
  SizeInTwips(*this, kBannerWidth, kBannerHeight);
  set_draw_func(sigc::mem_fun(*this, &Banner::Draw));
}

void Banner::Draw(const Cairo::RefPtr<Cairo::Context>& cr, int width, int height) {
  double r = colour_[0] / 255.0, g = colour_[1] / 255.0, b = colour_[2] / 255.0;
  cr->set_source_rgb(r, g, b);
  cr->paint();
  // A lighter band along the bottom and a thin frame.
  cr->set_source_rgba(1, 1, 1, 0.25);
  cr->rectangle(0, height * 0.72, width, height * 0.28);
  cr->fill();
  cr->set_source_rgba(1, 1, 1, 0.6);
  cr->set_line_width(2);
  cr->rectangle(1, 1, width - 2, height - 2);
  cr->stroke();

  // The caption in the style sheet's font; the maker's line under it at
  // two fifths of that size, not bold.
  auto layout = create_pango_layout(caption_);
  int tw = 0, th = 0;
  layout->get_pixel_size(tw, th);
  cr->set_source_rgb(1, 1, 1);
  cr->move_to((width - tw) / 2.0, (height * 0.72 - th) / 2.0);
  layout->show_in_cairo_context(cr);

  auto small = create_pango_layout("みるね BBS");
  Pango::FontDescription font = get_pango_context()->get_font_description();
  if (font.get_size_is_absolute()) {
    font.set_absolute_size(font.get_size() * 2 / 5);
  } else {
    font.set_size(font.get_size() * 2 / 5);
  }
  font.set_weight(Pango::Weight::NORMAL);
  small->set_font_description(font);
  small->get_pixel_size(tw, th);
  cr->move_to(width - tw - 6, height - th - 2);
  small->show_in_cairo_context(cr);
}

}  // namespace mirune
