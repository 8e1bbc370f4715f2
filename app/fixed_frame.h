// SPDX-License-Identifier: GPL-3.0-or-later
// A container of one child with a fixed size of its own: the child gets at
// least its natural size and whatever lies beyond the frame is clipped. The
// main window's layout puts the banners of the other rooms beyond the
// window's right edge; this frame keeps them from widening the window.
#pragma once

#include <gtkmm/widget.h>

namespace mirune {

class FixedFrame : public Gtk::Widget {
 public:
  // The size in twips, in pixels at the desktop's text DPI.
  FixedFrame(int width_twips, int height_twips);
  ~FixedFrame() override;
  FixedFrame(const FixedFrame&) = delete;
  FixedFrame& operator=(const FixedFrame&) = delete;

  void set_child(Gtk::Widget& child);

 protected:
  Gtk::SizeRequestMode get_request_mode_vfunc() const override;
  void measure_vfunc(Gtk::Orientation orientation, int for_size, int& minimum, int& natural,
                     int& minimum_baseline, int& natural_baseline) const override;
  void size_allocate_vfunc(int width, int height, int baseline) override;

 private:
  void Release();

  int width_twips_, height_twips_;
  Gtk::Widget* child_ = nullptr;
  GtkWidget* child_gobj_ = nullptr;
};

}  // namespace mirune
