// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's text DPI for window tests, set the way the desktop sets it:
// GTK keeps Xft/DPI from the XSETTINGS manager in the GtkSettings property
// "gtk-xft-dpi" (1024ths of a dot per inch), and everything that follows
// the desktop's text size (the CSS lengths, the twips layout) reads and
// watches that property.
#pragma once

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <gtkmm/settings.h>
#include <gtkmm/widget.h>
#include <pango/pangocairo.h>

#include <functional>
#include <string>
#include <utility>

#include "core/layout.h"

namespace mirune::testing {

// Sets the desktop's text DPI while it lives; restores the former value.
class DesktopDpi {
 public:
  explicit DesktopDpi(int dpi) : settings_(Gtk::Settings::get_default()) {
    former_ = settings_->property_gtk_xft_dpi().get_value();
    Set(dpi);
  }
  ~DesktopDpi() { settings_->property_gtk_xft_dpi().set_value(former_); }
  DesktopDpi(const DesktopDpi&) = delete;
  DesktopDpi& operator=(const DesktopDpi&) = delete;

  void Set(int dpi) { settings_->property_gtk_xft_dpi().set_value(dpi * 1024); }

 private:
  Glib::RefPtr<Gtk::Settings> settings_;
  int former_ = -1;
};

// Sets the desktop's font ("Sans 11") while it lives; restores the former.
class DesktopFont {
 public:
  explicit DesktopFont(const char* font) : settings_(Gtk::Settings::get_default()) {
    former_ = settings_->property_gtk_font_name().get_value();
    Set(font);
  }
  ~DesktopFont() { settings_->property_gtk_font_name().set_value(former_); }
  DesktopFont(const DesktopFont&) = delete;
  DesktopFont& operator=(const DesktopFont&) = delete;

  void Set(const char* font) { settings_->property_gtk_font_name().set_value(font); }

 private:
  Glib::RefPtr<Gtk::Settings> settings_;
  Glib::ustring former_;
};

// Pixels of `twips` at `dpi` dots per inch.
inline int Px(int twips, int dpi) { return TwipsToPx(twips, dpi * 1024); }

// The desktop's font size in points (gtk-font-name, "Sans 10").
inline double DesktopFontPoints() {
  const std::string name = Gtk::Settings::get_default()->property_gtk_font_name().get_value();
  PangoFontDescription* d = pango_font_description_from_string(name.c_str());
  double points = pango_font_description_get_size(d) / double(PANGO_SCALE);
  if (pango_font_description_get_size_is_absolute(d)) points = points * 72 / 96;
  pango_font_description_free(d);
  return points;
}

// The pixel size of the font a widget draws its text in.
inline double FontPx(Gtk::Widget& w) {
  PangoFontDescription* d = pango_context_get_font_description(w.get_pango_context()->gobj());
  const double size = pango_font_description_get_size(d) / double(PANGO_SCALE);
  if (pango_font_description_get_size_is_absolute(d)) return size;
  return size * pango_cairo_context_get_resolution(w.get_pango_context()->gobj()) / 72.0;
}

// Every shown widget placed in a fixed layout under `root` keeps within
// that request (nothing grows past its place, so no caption is cut or
// covers its neighbour); returns how many were checked. `skip` names
// widgets allowed past their places (a caption with empty space around it).
inline int ExpectWithinPlaces(Gtk::Widget& root, Gtk::Widget& relative_to,
                              const std::function<bool(Gtk::Widget&)>& skip = {}) {
  int checked = 0;
  for (Gtk::Widget* c = root.get_first_child(); c; c = c->get_next_sibling()) {
    if (!c->get_visible()) continue;
    int width = 0, height = 0;
    c->get_size_request(width, height);
    if (width > 0 && height > 0 && GTK_IS_FIXED(root.gobj()) && !(skip && skip(*c))) {
      SCOPED_TRACE(c->get_name().raw());
      graphene_rect_t r;
      EXPECT_TRUE(gtk_widget_compute_bounds(c->gobj(), relative_to.gobj(), &r));
      EXPECT_LE(r.size.width, width);
      EXPECT_LE(r.size.height, height);
      ++checked;
    }
    checked += ExpectWithinPlaces(*c, relative_to, skip);
  }
  return checked;
}

// The position of a child of a Gtk::Fixed, in pixels.
inline std::pair<int, int> FixedPosition(Gtk::Widget& child) {
  GskTransform* t =
      gtk_fixed_get_child_transform(GTK_FIXED(child.get_parent()->gobj()), child.gobj());
  float x = 0, y = 0;
  if (t) gsk_transform_to_translate(t, &x, &y);
  return {static_cast<int>(x), static_cast<int>(y)};
}

}  // namespace mirune::testing
