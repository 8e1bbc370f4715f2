// SPDX-License-Identifier: GPL-3.0-or-later
#include "watch/watch_part.h"

#include <glib.h>
#include <glibmm/main.h>

#include <utility>

#include "common/utf.h"
#include "core/commands.h"
#include "core/gtk_text.h"
#include "core/layout.h"
#include "core/search_query.h"
#include "watch/update_check.h"
#include "watch/update_log.h"

namespace mirune {

WatchPart::~WatchPart() {
  timUpdate_.disconnect();
  ctx_.waits.Remove(idle_listener_);
  ctx_.waits.Remove(close_listener_);
}

void WatchPart::Build(Gtk::Fixed& fixed) {
  cmdUpdate_.set_name("cmdUpdate");
  Shape10_.set_name("Shape10");
  Label7_.set_name("Label7");
  Label7_.add_css_class("compact");  // the whole caption within its place
  textLast_Access_.set_name("textLast_Access");
  Label7_.set_xalign(0);

  Place(fixed, Label7_, 12000, 2400, 2655, 240);
  Place(fixed, textLast_Access_, 12000, 2640, 2655, 270);
  Place(fixed, cmdUpdate_, 13320, 3120, 1335, 375);
  Place(fixed, Shape10_, 13320, 3495, 1335, 135);
  ctx_.controls.textLast_Access = &textLast_Access_;

  BindCommand(ctx_.controls, cmdUpdate_, "watch", [this] { cmdUpdate_Click(); });
  textLast_Access_.signal_changed().connect(
      sigc::mem_fun(*this, &WatchPart::textLast_Access_Change));
  idle_listener_ = ctx_.waits.OnIdle([this] { RunTickPutOff(); });
  // A closing window checks no more rooms.
  close_listener_ = ctx_.waits.OnClose([this] {
    DropCheck();
    SetTimerEnabled(false);
  });
  // The timer runs from the window's creation.
  SetTimerEnabled(true);
}

void WatchPart::SetTimerEnabled(bool enabled) {
  if (!enabled) {
    timUpdate_.disconnect();
  } else if (!timUpdate_.connected()) {
    timUpdate_ = Glib::signal_timeout().connect(
        [this] {
          timUpdate_Timer();
          return true;
        },
        kTickMs);
  }
}

// A tick waits while another handler's fetch waits, but for one tick's
// time at most: when the next tick comes and that fetch still waits (a page
// that never finishes must not stop the watch), the tick put off runs then
// and the new one takes its place. Only the watch's own check, which its
// fetch's limit ends within a tick, is waited for again. No tick is lost,
// none runs twice.
void WatchPart::timUpdate_Timer() {
  if (!ctx_.waits.Busy()) {
    RunTick();
    return;
  }
  const bool late = ticks_put_off_ > 0 && !check_.Waiting();
  if (late) {
    g_debug("update check: a tick put off for a tick's time runs although a fetch still waits");
    --ticks_put_off_;
  }
  ++ticks_put_off_;
  if (late) {
    RunTick();
  } else {
    g_debug("update check: a tick waits for the main window's fetch to end");
  }
}

void WatchPart::RunTickPutOff() {
  if (ticks_put_off_ == 0 || ctx_.waits.Busy()) return;
  --ticks_put_off_;
  RunTick();
}

void WatchPart::RunTick() {
  MainState& st = ctx_.state;
  const std::u16string now_text = FormatDateTime(ctx_.clock.Now());
  st.surl = ctx_.addresses.BbsBaseUrl + u"program/search_exec.php3?";
  const std::string log_path = UpdateLogPath(st.Path_Name);
  UpdateEntries entries = LoadUpdateLog(log_path);

  const int k = st.update_counter;
  if (k >= 0 && k < kRoomCount) {
    st.surl = ComposeSearchQuery(ctx_.addresses.BbsBaseUrl, kRoomTable[k].key, now_text, now_text);
    check_token_ = ctx_.waits.Begin();
    const unsigned generation = generation_;
    FetchHandle fetch = ctx_.fetch.Start(
        st.surl, [this, generation, k, log_path, entries](std::optional<std::u16string> page) {
          if (generation == generation_) FinishTick(k, log_path, entries, page);
        });
    if (fetch.Waiting()) check_ = std::move(fetch);
    return;
  }
  if (k == kIdleStep) st.update_counter = -1;
  EndTick(log_path, entries);
}

// The rest of a room's step once its page has come (or failed).
void WatchPart::FinishTick(int k, const std::string& log_path, UpdateEntries entries,
                           const std::optional<std::u16string>& page) {
  MainControls& c = ctx_.controls;
  // A failed fetch counts as an empty page, which changes nothing.
  if (!page) {
    g_debug("update check: the fetch for %s failed; its fingerprint stays",
            ToUtf8(kRoomTable[k].key).c_str());
  }
  RoomCheck check = CheckRoom(entries[k], RoomFingerprint(page.value_or(std::u16string())));
  if (check.changed && c.shpChk[k]) {
    // A room is announced when its indicator turns red, not again while it
    // stays red: a room button or the list clears it.
    const bool was_red = c.shpChk[k]->fill() == kRed;
    c.shpChk[k]->set_fill(kRed);
    if (!was_red && notifications_ && !notifications_->MainWindowActive()) {
      notifications_->RoomHasNewPosts(k);
    }
  }
  entries[k] = std::move(check.entry);
  if (c.Text6) SetText(*c.Text6, kRoomTable[k].check_message);
  EndTick(log_path, entries);
}

void WatchPart::EndTick(const std::string& log_path, const UpdateEntries& entries) {
  ctx_.state.update_counter += 1;
  // A log that cannot be written leaves nothing stored; the next tick starts
  // from what is on disk (or the fallback) again.
  if (!SaveUpdateLog(log_path, entries)) {
    g_warning("update check: %s cannot be written", log_path.c_str());
  }
  // Last: a tick put off meanwhile may run now.
  check_token_.Release();
}

// Switching the watch off (or closing the window) drops a check still
// waiting and the ticks put off.
void WatchPart::DropCheck() {
  ++generation_;
  check_.Cancel();
  ticks_put_off_ = 0;
  check_token_.Release();
}

void WatchPart::cmdUpdate_Click() {
  MainState& st = ctx_.state;
  if (st.update) {
    st.update = false;
    SetTimerEnabled(false);
    DropCheck();
    Shape10_.set_fill(kBlue);
  } else {
    st.update_counter = 0;
    st.update = true;
    SetTimerEnabled(true);
    Shape10_.set_fill(kLightCyan);
  }
}

void WatchPart::textLast_Access_Change() {
  ctx_.state.last_access = LastAccess::FromText(GetText(textLast_Access_));
}

}  // namespace mirune
