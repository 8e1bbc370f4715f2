// SPDX-License-Identifier: GPL-3.0-or-later
// Puts a piece of work off until the window has painted what was just set
// on a widget, so that texts set one after the other inside one handler
// are each seen: the work runs after the window's next frame when the
// widget is on screen, at once when it is not (there is nothing to paint).
// A frame that does not come within kMaxWaitMs does not hold the work up.
#pragma once

#include <glibmm/main.h>
#include <gtkmm/widget.h>
#include <sigc++/connection.h>

#include <functional>
#include <utility>

namespace mirune {

class PaintPacer {
 public:
  static constexpr unsigned kMaxWaitMs = 200;

  explicit PaintPacer(Gtk::Widget& widget) : widget_(widget) {}
  ~PaintPacer() { Cancel(); }
  PaintPacer(const PaintPacer&) = delete;
  PaintPacer& operator=(const PaintPacer&) = delete;

  // Runs `next` once painted (replaces any work still put off).
  void Then(std::function<void()> next) {
    Cancel();
    if (!widget_.get_mapped()) {
      next();
      return;
    }
    next_ = std::move(next);
    ticks_ = 0;
    // The first tick comes in the frame that paints the new text; the
    // second one after that frame has been painted.
    tick_ = widget_.add_tick_callback([this](const Glib::RefPtr<Gdk::FrameClock>&) {
      if (++ticks_ < 2) return true;
      tick_ = 0;
      Fire();
      return false;
    });
    timeout_ = Glib::signal_timeout().connect(
        [this] {
          Fire();
          return false;
        },
        kMaxWaitMs);
  }

  // Drops the work put off, if any.
  void Cancel() {
    if (tick_ != 0) widget_.remove_tick_callback(tick_);
    tick_ = 0;
    timeout_.disconnect();
    next_ = nullptr;
  }

 private:
  void Fire() {
    std::function<void()> next = std::move(next_);
    Cancel();
    if (next) next();
  }

  Gtk::Widget& widget_;
  guint tick_ = 0;
  int ticks_ = 0;
  sigc::connection timeout_;
  std::function<void()> next_;
};

}  // namespace mirune
