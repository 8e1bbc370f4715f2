// SPDX-License-Identifier: GPL-3.0-or-later
// Fixed layout in twips. A twip is 1/1440 inch: at the desktop's text DPI
// there are 1440 / DPI twips to the pixel (15 at 96 DPI, 10 at 144 DPI), so
// the layout grows with the text. The DPI is the desktop's font DPI
// (GtkSettings "gtk-xft-dpi", which GTK reads from XSETTINGS Xft/DPI on X11),
// 96 when unset.
//
// The fonts are the desktop's font at its size (style.css), and the places
// were made for a 10-point font: a larger desktop font raises the layout's
// DPI in proportion, so that its text still fits; a smaller one changes
// nothing.
#pragma once

#include <gtkmm/fixed.h>
#include <gtkmm/widget.h>
#include <gtkmm/window.h>
#include <sigc++/connection.h>

namespace mirune {

// Text DPI in gtk-xft-dpi's unit, 1024ths of a dot per inch.
constexpr int kReferenceDpi1024 = 96 * 1024;

// Pixels of `twips` at `dpi1024`, rounded to the nearest pixel.
constexpr int TwipsToPx(int twips, int dpi1024 = kReferenceDpi1024) {
  const long long n = static_cast<long long>(twips) * dpi1024;
  const long long d = 1440LL * 1024;
  return static_cast<int>(n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d));
}

// The layout's DPI (1024ths) for the desktop's text DPI `xft_dpi1024`
// ("gtk-xft-dpi"; 0 or less: unset, 96 DPI) and the size of the desktop's
// font in points.
int LayoutDpi1024(int xft_dpi1024, double font_points);
// The layout's DPI now, from the default display's settings.
int LayoutDpi1024();

// Puts `w` into `fixed` at (left, top) with the given size, all in twips,
// at the desktop's DPI. The twips stay with the widget, so that
// LayOutTwips can place it again at another DPI.
void Place(Gtk::Fixed& fixed, Gtk::Widget& w, int left, int top, int width, int height);
// Puts `w` at (left, top) in twips, or moves it there when it is already a
// child of `fixed`; its size stays as it is.
void PlaceAt(Gtk::Fixed& fixed, Gtk::Widget& w, int left, int top);
// A size request in twips.
void SizeInTwips(Gtk::Widget& w, int width, int height);
// A window's default size in twips.
void DefaultSizeInTwips(Gtk::Window& window, int width, int height);

// Places and sizes again, at `dpi1024`, every widget under `root` (and
// `root` itself) that was laid out through the functions above.
void LayOutTwips(Gtk::Widget& root, int dpi1024);

// Lays `root` out again whenever the desktop's text DPI or font changes
// while it lives.
class FollowDesktopDpi {
 public:
  explicit FollowDesktopDpi(Gtk::Widget& root);
  ~FollowDesktopDpi();
  FollowDesktopDpi(const FollowDesktopDpi&) = delete;
  FollowDesktopDpi& operator=(const FollowDesktopDpi&) = delete;

 private:
  sigc::connection dpi_changed_, font_changed_;
};

}  // namespace mirune
