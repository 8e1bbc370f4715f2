// The update watch in the main window: the timer that examines one room a
// minute, the watch switch cmdUpdate with its lamp Shape10, and the
// last-access box textLast_Access.
#pragma once

#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/fixed.h>
#include <gtkmm/label.h>
#include <sigc++/connection.h>

#include "core/main_state.h"
#include "core/notification_sink.h"

namespace mirune {

class WatchPart {
 public:
  // Interval of timUpdate.
  static constexpr unsigned kTickMs = 60000;

  explicit WatchPart(PartContext ctx) : ctx_(ctx) {}
  ~WatchPart();
  WatchPart(const WatchPart&) = delete;
  WatchPart& operator=(const WatchPart&) = delete;

  // Builds cmdUpdate, Shape10, Label7 and textLast_Access (whose pointer
  // goes into the shared controls) and starts timUpdate.
  void Build(Gtk::Fixed& fixed);

  // One tick of the check cycle: examines the room of update_counter (or
  // nothing on the idle step) and moves the cycle on.
  void timUpdate_Timer();
  // Turns the watch off, or on again from mono.
  void cmdUpdate_Click();
  // Copies the box's text into last_access.
  void textLast_Access_Change();

  // Where a room turning red is announced while the main window is not
  // active; null: nowhere.
  void set_notifications(NotificationSink* sink) { notifications_ = sink; }

  bool timUpdate_Enabled() const { return timUpdate_.connected(); }
  Rgb Shape10_fill() const { return Shape10_.fill(); }
  Gtk::Button& cmdUpdate() { return cmdUpdate_; }
  ColorBox& Shape10() { return Shape10_; }
  Gtk::Entry& textLast_Access() { return textLast_Access_; }

 private:
  void SetTimerEnabled(bool enabled);
  void RoomStep(int k, const std::u16string& now_text, std::u16string& entry);

  PartContext ctx_;
  Gtk::Button cmdUpdate_{"更新告知"};
  ColorBox Shape10_{kLightCyan};
  Gtk::Label Label7_{"前回のアクセスは・・・（修正可）"};
  Gtk::Entry textLast_Access_;
  sigc::connection timUpdate_;
  NotificationSink* notifications_ = nullptr;
};

}  // namespace mirune
