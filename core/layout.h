// Fixed layout in twips. A twip is 1/1440 inch: at the desktop's text DPI
// there are 1440 / DPI twips to the pixel (15 at 96 DPI, 10 at 144 DPI), so
// the layout grows with the text. The DPI is the desktop's font DPI
// (GtkSettings "gtk-xft-dpi", which GTK reads from XSETTINGS Xft/DPI on X11),
// 96 when unset.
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

// The desktop's text DPI now (1024ths): "gtk-xft-dpi" of the default
// display's settings, 96 DPI when unset.
int DesktopDpi1024();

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

// Lays `root` out again whenever the desktop's text DPI changes while it
// lives.
class FollowDesktopDpi {
 public:
  explicit FollowDesktopDpi(Gtk::Widget& root);
  ~FollowDesktopDpi();
  FollowDesktopDpi(const FollowDesktopDpi&) = delete;
  FollowDesktopDpi& operator=(const FollowDesktopDpi&) = delete;

 private:
  sigc::connection changed_;
};

}  // namespace mirune
