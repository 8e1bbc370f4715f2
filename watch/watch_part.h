// SPDX-License-Identifier: GPL-3.0-or-later
// The update watch in the main window: the timer that examines one room a
// minute, the watch switch cmdUpdate with its lamp Shape10, and the
// last-access box textLast_Access.
//
// A tick's fetch waits without blocking the main loop. A tick that comes
// while another wait of the main window is under way (a list, a reply-form
// check, an earlier tick's check) is put off and runs when that wait ends:
// never lost, never run twice. Switching the watch off drops a check still
// waiting and every tick put off.
#pragma once

#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/fixed.h>
#include <gtkmm/label.h>
#include <sigc++/connection.h>

#include <optional>
#include <string>

#include "core/main_state.h"
#include "core/notification_sink.h"
#include "watch/update_log.h"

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
  // nothing on the idle step) and moves the cycle on; put off while the
  // main window waits for something else.
  void timUpdate_Timer();
  // Ticks put off, to run when the main window's wait ends.
  int TicksPutOff() const { return ticks_put_off_; }
  // True while a tick's fetch waits.
  bool CheckWaits() const { return check_token_.Held(); }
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
  void RunTick();
  void RunTickPutOff();
  void FinishTick(int k, const std::string& log_path, UpdateEntries entries,
                  const std::optional<std::u16string>& page);
  void EndTick(const std::string& log_path, const UpdateEntries& entries);
  void DropCheck();

  PartContext ctx_;
  Gtk::Button cmdUpdate_{"更新告知"};
  ColorBox Shape10_{kLightCyan};
  Gtk::Label Label7_{"前回のアクセスは・・・（修正可）"};
  Gtk::Entry textLast_Access_;
  sigc::connection timUpdate_;

  int ticks_put_off_ = 0;
  unsigned generation_ = 0;  // raised when a waiting check is dropped
  FetchHandle check_;
  MainWaits::Token check_token_;
  int idle_listener_ = 0;
  int close_listener_ = 0;
  NotificationSink* notifications_ = nullptr;
};

}  // namespace mirune
