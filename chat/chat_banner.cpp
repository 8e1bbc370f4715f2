// SPDX-License-Identifier: GPL-3.0-or-later
#include "chat/chat_banner.h"

#include <cairomm/context.h>
#include <pangomm/layout.h>

#include <cmath>

namespace mirune {

namespace {

// Traces a pill-shaped outline (two half circles of radius h/2 joined by straight sides) plus a
// small triangular tail under one end. It only builds the path; the caller's single fill paints
// both sub-paths at once.
void Bubble(const Cairo::RefPtr<Cairo::Context>& cr, double x, double y, double w, double h,
            bool tail_left) {
  const double r = h / 2;
  cr->begin_new_sub_path();
  cr->arc(x + w - r, y + r, r, -M_PI / 2, M_PI / 2);
  cr->arc(x + r, y + r, r, M_PI / 2, 3 * M_PI / 2);
  cr->close_path();
  // The tail hangs under the centre of the left or right end cap; for x=4 and h=30, r=15 and a
  // left tail sits at x=19.
  const double tx = tail_left ? x + r : x + w - r;
  cr->move_to(tx - 3, y + h - 1);
  cr->line_to(tx + (tail_left ? -6 : 6), y + h + 6);
  cr->line_to(tx + 3, y + h - 1);
  cr->close_path();
}

// The sky gradient is painted first so that both bubbles and the title land on top of it.
void Draw(Gtk::DrawingArea& area, const Cairo::RefPtr<Cairo::Context>& cr, int w, int h) {
  auto sky = Cairo::LinearGradient::create(0, 0, 0, h);
  sky->add_color_stop_rgb(0, 0.27, 0.55, 0.85);
  sky->add_color_stop_rgb(1, 0.65, 0.85, 1.0);
  cr->set_source(sky);
  cr->rectangle(0, 0, w, h);
  cr->fill();

  cr->set_source_rgb(1, 1, 1);
  Bubble(cr, 4, 4, w * 0.45, h * 0.3, true);
  cr->fill();
  cr->set_source_rgb(1.0, 0.95, 0.6);
  Bubble(cr, w * 0.5, 8, w * 0.45, h * 0.3, false);
  cr->fill();

  // The style sheet's font (.mirune-chat-banner).
  auto layout = area.create_pango_layout("みるねチャット");
  int tw = 0, th = 0;
  layout->get_pixel_size(tw, th);
  cr->set_source_rgb(0.05, 0.15, 0.4);
  // Centres the title horizontally and leaves 3 pixels between its bottom edge and the banner's.
  cr->move_to((w - tw) / 2.0, h - th - 3);
  layout->show_in_cairo_context(cr);
}

}  // namespace

// The CSS class has to be on the area before the layout is made in Draw, because the layout takes
// the area's font.
void DrawChatBanner(Gtk::DrawingArea& area) {
  area.add_css_class("mirune-chat-banner");
  area.set_draw_func(
      [&area](const Cairo::RefPtr<Cairo::Context>& cr, int w, int h) { Draw(area, cr, w, h); });
}

}  // namespace mirune
