#include "watch/watch_part.h"

#include <glibmm/main.h>

#include <exception>
#include <utility>

#include "common/skip_on_failure.h"
#include "core/gtk_text.h"
#include "core/layout.h"
#include "listing/search_query.h"
#include "watch/update_check.h"
#include "watch/update_log.h"

namespace mirune {

WatchPart::~WatchPart() { timUpdate_.disconnect(); }

void WatchPart::Build(Gtk::Fixed& fixed) {
  cmdUpdate_.set_name("cmdUpdate");
  Shape10_.set_name("Shape10");
  Label7_.set_name("Label7");
  textLast_Access_.set_name("textLast_Access");
  Label7_.set_xalign(0);

  Place(fixed, Label7_, 12000, 2400, 2655, 240);
  Place(fixed, textLast_Access_, 12000, 2640, 2655, 270);
  Place(fixed, cmdUpdate_, 13320, 3120, 1335, 375);
  Place(fixed, Shape10_, 13320, 3495, 1335, 135);
  ctx_.controls.textLast_Access = &textLast_Access_;

  cmdUpdate_.signal_clicked().connect(sigc::mem_fun(*this, &WatchPart::cmdUpdate_Click));
  textLast_Access_.signal_changed().connect(
      sigc::mem_fun(*this, &WatchPart::textLast_Access_Change));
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

void WatchPart::timUpdate_Timer() {
  MainState& st = ctx_.state;
  std::u16string now_text;
  SkipOnFailure([&] { now_text = FormatDateTime(ctx_.clock.Now()); });
  SkipOnFailure([&] { st.surl = ctx_.addresses.BbsBaseUrl + u"program/search_exec.php3?"; });
  const std::string log_path = UpdateLogPath(st.Path_Name);
  UpdateEntries entries;
  SkipOnFailure([&] { entries = LoadUpdateLog(log_path); });

  const int k = st.update_counter;
  if (k >= 0 && k < kRoomCount) {
    RoomStep(k, now_text, entries[k]);
  } else if (k == kIdleStep) {
    st.update_counter = -1;
  }
  st.update_counter += 1;
  // A log that cannot be written leaves nothing stored; the next tick starts
  // from what is on disk (or the fallback) again.
  SkipOnFailure([&] { SaveUpdateLog(log_path, entries); });
}

void WatchPart::RoomStep(int k, const std::u16string& now_text, std::u16string& entry) {
  MainState& st = ctx_.state;
  MainControls& c = ctx_.controls;
  SkipOnFailure([&] {
    st.surl = ComposeSearchQuery(ctx_.addresses.BbsBaseUrl, kRoomTable[k].key, now_text, now_text);
  });
  std::u16string page;  // a failed fetch leaves it empty
  SkipOnFailure([&] { page = ctx_.fetch.OpenURL(st.surl).value_or(std::u16string()); });
  SkipOnFailure([&] {
    RoomCheck check = CheckRoom(entry, RoomFingerprint(page));
    if (check.changed && c.shpChk[k]) {
      // A room is announced when its indicator turns red, not again while
      // it stays red: a room button or the list clears it.
      const bool was_red = c.shpChk[k]->fill() == kRed;
      c.shpChk[k]->set_fill(kRed);
      if (!was_red && notifications_ && !notifications_->MainWindowActive()) {
        notifications_->RoomHasNewPosts(k);
      }
    }
    entry = std::move(check.entry);
  });
  SkipOnFailure([&] {
    if (c.Text6) SetText(*c.Text6, kRoomTable[k].check_message);
  });
}

void WatchPart::cmdUpdate_Click() {
  MainState& st = ctx_.state;
  if (st.update != 0) {
    st.update = 0;
    SetTimerEnabled(false);
    Shape10_.set_fill(kBlue);
  } else {
    st.update_counter = 0;
    st.update = 1;
    SetTimerEnabled(true);
    Shape10_.set_fill(kLightCyan);
  }
}

void WatchPart::textLast_Access_Change() {
  ctx_.state.last_access = LastAccess::FromText(GetText(textLast_Access_));
}

}  // namespace mirune
