// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/fixed_frame.h"

#include <gtk/gtk.h>

#include <algorithm>

#include "core/layout.h"

namespace mirune {

FixedFrame::FixedFrame(int width_twips, int height_twips)
    : Glib::ObjectBase("MiruneFixedFrame"), width_twips_(width_twips), height_twips_(height_twips) {
  // Anything the child draws past the frame's own size is clipped rather than shown.
  set_overflow(Gtk::Overflow::HIDDEN);
}

FixedFrame::~FixedFrame() { Release(); }

// The frame keeps its own reference to the child, so that the child can be
// unparented here even when its C++ object has already gone.
void FixedFrame::Release() {
  if (!child_gobj_) return;
  // Unparents only while the child still hangs under this frame; in either case the frame's own
  // reference is dropped.
  if (gtk_widget_get_parent(child_gobj_) == GTK_WIDGET(gobj())) gtk_widget_unparent(child_gobj_);
  g_object_unref(child_gobj_);
  child_gobj_ = nullptr;
  child_ = nullptr;
}

void FixedFrame::set_child(Gtk::Widget& child) {
  // Any previous child is unparented and released first, so the frame never holds two.
  Release();
  child_ = &child;
  child_gobj_ = GTK_WIDGET(g_object_ref(child.gobj()));
  child.set_parent(*this);
}

Gtk::SizeRequestMode FixedFrame::get_request_mode_vfunc() const {
  return Gtk::SizeRequestMode::CONSTANT_SIZE;
}

void FixedFrame::measure_vfunc(Gtk::Orientation orientation, int, int& minimum, int& natural,
                               int& minimum_baseline, int& natural_baseline) const {
  const int dpi = LayoutDpi1024();
  // Both orientations report the fixed size whatever the child asks for, with no baseline.
  minimum = natural =
      TwipsToPx(orientation == Gtk::Orientation::HORIZONTAL ? width_twips_ : height_twips_, dpi);
  minimum_baseline = natural_baseline = -1;
}

void FixedFrame::size_allocate_vfunc(int width, int height, int baseline) {
  if (!child_gobj_ || !child_->get_visible()) return;
  int min = 0, nat_w = 0, nat_h = 0, mb = 0, nb = 0;
  child_->measure(Gtk::Orientation::HORIZONTAL, -1, min, nat_w, mb, nb);
  child_->measure(Gtk::Orientation::VERTICAL, -1, min, nat_h, mb, nb);
  // The child gets at least its natural size: in a frame 983 pixels wide, a child wanting 1200
  // gets 1200 and its last 217 are clipped.
  Gtk::Allocation a(0, 0, std::max(width, nat_w), std::max(height, nat_h));
  child_->size_allocate(a, baseline);
}

}  // namespace mirune
