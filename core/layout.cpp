// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/layout.h"

#include <gtk/gtk.h>
#include <gtkmm/settings.h>
#include <pango/pango-font.h>

#include <cmath>

namespace mirune {

namespace {

// What a widget was given in twips.
struct Twips {
  // Position and size are flagged separately, so Apply redoes only what was actually given.
  bool placed = false, sized = false;
  int left = 0, top = 0, width = 0, height = 0;
};

constexpr char kKey[] = "mirune-twips";

// The record hangs on the GObject under kKey. It is created on first use and deleted by the
// destroy notify, so the twips live exactly as long as the widget.
Twips& TwipsOf(Gtk::Widget& w) {
  auto* t = static_cast<Twips*>(g_object_get_data(G_OBJECT(w.gobj()), kKey));
  if (!t) {
    t = new Twips;
    g_object_set_data_full(G_OBJECT(w.gobj()), kKey, t,
                           [](gpointer p) { delete static_cast<Twips*>(p); });
  }
  return *t;
}

void Apply(Gtk::Widget& w, const Twips& t, int dpi) {
  if (t.sized) {
    // A window gets a default size rather than a size request, which would fix its minimum.
    if (auto* window = dynamic_cast<Gtk::Window*>(&w)) {
      window->set_default_size(TwipsToPx(t.width, dpi), TwipsToPx(t.height, dpi));
    } else {
      w.set_size_request(TwipsToPx(t.width, dpi), TwipsToPx(t.height, dpi));
    }
  }
  if (t.placed) {
    GtkWidget* parent = gtk_widget_get_parent(w.gobj());
    // A stored place is applied only when the parent is a GtkFixed.
    if (parent && GTK_IS_FIXED(parent)) {
      gtk_fixed_move(GTK_FIXED(parent), w.gobj(), TwipsToPx(t.left, dpi), TwipsToPx(t.top, dpi));
    }
  }
}

}  // namespace

int LayoutDpi1024(int xft_dpi1024, double font_points) {
  const int dpi = xft_dpi1024 > 0 ? xft_dpi1024 : kReferenceDpi1024;
  constexpr double kLaidOutFor = 10.0;  // points
  // Fonts of 10 points or less, and a NaN size, leave the DPI alone. At 12 points, 98304 becomes
  // round(98304 × 12 / 10) = 117965.
  if (!(font_points > kLaidOutFor)) return dpi;
  return static_cast<int>(std::lround(dpi * font_points / kLaidOutFor));
}

int LayoutDpi1024() {
  auto settings = Gtk::Settings::get_default();
  if (!settings) return kReferenceDpi1024;
  // The desktop's font size, in points (a size given in pixels counts at
  // 96 pixels to the inch).
  const Glib::ustring font = settings->property_gtk_font_name().get_value();
  PangoFontDescription* d = pango_font_description_from_string(font.c_str());
  double points = pango_font_description_get_size(d) / double(PANGO_SCALE);
  // Pixels become points at 96 per inch: 16 px is 12 points. A font string with no size gives 0
  // points, which changes nothing.
  if (pango_font_description_get_size_is_absolute(d)) points = points * 72 / 96;
  pango_font_description_free(d);
  return LayoutDpi1024(settings->property_gtk_xft_dpi().get_value(), points);
}

void Place(Gtk::Fixed& fixed, Gtk::Widget& w, int left, int top, int width, int height) {
  Twips& t = TwipsOf(w);
  // Place replaces the whole record, both place and size.
  t = Twips{true, true, left, top, width, height};
  const int dpi = LayoutDpi1024();
  w.set_size_request(TwipsToPx(width, dpi), TwipsToPx(height, dpi));
  fixed.put(w, TwipsToPx(left, dpi), TwipsToPx(top, dpi));
}

void PlaceAt(Gtk::Fixed& fixed, Gtk::Widget& w, int left, int top) {
  Twips& t = TwipsOf(w);
  t.placed = true;
  t.left = left;
  t.top = top;
  const int dpi = LayoutDpi1024();
  // Putting a widget that is already a child of `fixed` again would be wrong, so it is moved
  // instead.
  if (w.get_parent() == &fixed) {
    fixed.move(w, TwipsToPx(left, dpi), TwipsToPx(top, dpi));
  } else {
    fixed.put(w, TwipsToPx(left, dpi), TwipsToPx(top, dpi));
  }
}

void SizeInTwips(Gtk::Widget& w, int width, int height) {
  Twips& t = TwipsOf(w);
  t.sized = true;
  t.width = width;
  t.height = height;
  // The new size takes effect at once, at the current DPI.
  Apply(w, t, LayoutDpi1024());
}

void DefaultSizeInTwips(Gtk::Window& window, int width, int height) {
  SizeInTwips(window, width, height);
}

void LayOutTwips(Gtk::Widget& root, int dpi1024) {
  // Only widgets that carry a record are placed again; the recursion still visits every
  // descendant.
  if (auto* t = static_cast<Twips*>(g_object_get_data(G_OBJECT(root.gobj()), kKey))) {
    Apply(root, *t, dpi1024);
  }
  for (Gtk::Widget* c = root.get_first_child(); c; c = c->get_next_sibling()) {
    LayOutTwips(*c, dpi1024);
  }
  root.queue_resize();
}

FollowDesktopDpi::FollowDesktopDpi(Gtk::Widget& root) {
  if (auto settings = Gtk::Settings::get_default()) {
    // The handler holds `root` by reference, so `root` must outlive this object; the destructor's
    // disconnects end the handler.
    auto again = [&root] { LayOutTwips(root, LayoutDpi1024()); };
    dpi_changed_ = settings->property_gtk_xft_dpi().signal_changed().connect(again);
    font_changed_ = settings->property_gtk_font_name().signal_changed().connect(again);
  }
}

FollowDesktopDpi::~FollowDesktopDpi() {
  dpi_changed_.disconnect();
  font_changed_.disconnect();
}

}  // namespace mirune
