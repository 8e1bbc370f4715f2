#include "core/layout.h"

#include <gtk/gtk.h>
#include <gtkmm/settings.h>

namespace mirune {

namespace {

// What a widget was given in twips.
struct Twips {
  bool placed = false, sized = false;
  int left = 0, top = 0, width = 0, height = 0;
};

constexpr char kKey[] = "mirune-twips";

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
    if (auto* window = dynamic_cast<Gtk::Window*>(&w)) {
      window->set_default_size(TwipsToPx(t.width, dpi), TwipsToPx(t.height, dpi));
    } else {
      w.set_size_request(TwipsToPx(t.width, dpi), TwipsToPx(t.height, dpi));
    }
  }
  if (t.placed) {
    GtkWidget* parent = gtk_widget_get_parent(w.gobj());
    if (parent && GTK_IS_FIXED(parent)) {
      gtk_fixed_move(GTK_FIXED(parent), w.gobj(), TwipsToPx(t.left, dpi), TwipsToPx(t.top, dpi));
    }
  }
}

}  // namespace

int DesktopDpi1024() {
  auto settings = Gtk::Settings::get_default();
  const int dpi = settings ? settings->property_gtk_xft_dpi().get_value() : -1;
  return dpi > 0 ? dpi : kReferenceDpi1024;
}

void Place(Gtk::Fixed& fixed, Gtk::Widget& w, int left, int top, int width, int height) {
  Twips& t = TwipsOf(w);
  t = Twips{true, true, left, top, width, height};
  const int dpi = DesktopDpi1024();
  w.set_size_request(TwipsToPx(width, dpi), TwipsToPx(height, dpi));
  fixed.put(w, TwipsToPx(left, dpi), TwipsToPx(top, dpi));
}

void PlaceAt(Gtk::Fixed& fixed, Gtk::Widget& w, int left, int top) {
  Twips& t = TwipsOf(w);
  t.placed = true;
  t.left = left;
  t.top = top;
  const int dpi = DesktopDpi1024();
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
  Apply(w, t, DesktopDpi1024());
}

void DefaultSizeInTwips(Gtk::Window& window, int width, int height) {
  SizeInTwips(window, width, height);
}

void LayOutTwips(Gtk::Widget& root, int dpi1024) {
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
    changed_ = settings->property_gtk_xft_dpi().signal_changed().connect(
        [&root] { LayOutTwips(root, DesktopDpi1024()); });
  }
}

FollowDesktopDpi::~FollowDesktopDpi() { changed_.disconnect(); }

}  // namespace mirune
