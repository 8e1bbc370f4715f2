// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pane_find.h"

#include <gtkmm/widget.h>
#include <webkit/webkit.h>

namespace mirune {

namespace {

// Counting and searching use the same options, so the count covers the matches the search steps
// through.
constexpr guint32 kOptions = WEBKIT_FIND_OPTIONS_CASE_INSENSITIVE | WEBKIT_FIND_OPTIONS_WRAP_AROUND;
// No cap on the number of matches counted or highlighted.
constexpr guint kMaxMatches = G_MAXUINT;

}  // namespace

struct PaneFind::Handlers {
  // Current is clamped to the new total: current 5 with a count of 3 gives 3, and a count of 0
  // clears it.
  static void Counted(WebKitFindController*, guint count, gpointer data) {
    auto* find = static_cast<PaneFind*>(data);
    find->total_ = count;
    if (count == 0) find->current_ = 0;
    if (find->current_ > count) find->current_ = count;
    find->Report();
  }
  // The engine moved to a match: the first after a new search, else the
  // one after or before the current one, wrapping around.
  static void Found(WebKitFindController*, guint, gpointer data) {
    auto* find = static_cast<PaneFind*>(data);
    const unsigned n = find->total_;
    // A new search (step 0), a total of 0, or no current match all land on the first match.
    if (find->step_ == 0 || n == 0 || find->current_ == 0) {
      find->current_ = 1;
    } else if (find->step_ > 0) {
      // Forward wraps around. With n = 4, current 4 gives 4 % 4 + 1 = 1, and current 2 gives 3.
      find->current_ = find->current_ % n + 1;
    } else {
      // Backward wraps around. With n = 4, current 1 gives (1 + 2) % 4 + 1 = 4, and current 3
      // gives 2.
      find->current_ = (find->current_ + n - 2) % n + 1;
    }
    find->Report();
  }
  static void Failed(WebKitFindController*, gpointer data) {
    auto* find = static_cast<PaneFind*>(data);
    find->total_ = find->current_ = 0;
    find->Report();
  }
};

// Takes its own reference on the controller. The handlers receive `this`, so the destructor
// disconnects them by data before unreferencing.
PaneFind::PaneFind(Gtk::Widget& pane)
    : controller_(webkit_web_view_get_find_controller(WEBKIT_WEB_VIEW(pane.gobj()))) {
  g_object_ref(controller_);
  g_signal_connect(controller_, "counted-matches", G_CALLBACK(Handlers::Counted), this);
  g_signal_connect(controller_, "found-text", G_CALLBACK(Handlers::Found), this);
  g_signal_connect(controller_, "failed-to-find-text", G_CALLBACK(Handlers::Failed), this);
}

PaneFind::~PaneFind() {
  g_signal_handlers_disconnect_by_data(controller_, this);
  g_object_unref(controller_);
}

// Counting and searching both start here. The counted-matches and found-text signals then set
// total_ and current_, and each one reports.
void PaneFind::Search(const Glib::ustring& text) {
  text_ = text;
  total_ = current_ = 0;
  step_ = 0;
  if (text.empty()) {
    webkit_find_controller_search_finish(controller_);
    Report();
    return;
  }
  webkit_find_controller_count_matches(controller_, text.c_str(), kOptions, kMaxMatches);
  webkit_find_controller_search(controller_, text.c_str(), kOptions, kMaxMatches);
}

// step_ records the direction so Found knows which way to move current_. Without an active search
// nothing happens.
void PaneFind::Next() {
  if (text_.empty()) return;
  step_ = 1;
  webkit_find_controller_search_next(controller_);
}

void PaneFind::Previous() {
  if (text_.empty()) return;
  step_ = -1;
  webkit_find_controller_search_previous(controller_);
}

// Unlike an empty Search, this reports no result.
void PaneFind::Finish() {
  text_.clear();
  total_ = current_ = 0;
  step_ = 0;
  webkit_find_controller_search_finish(controller_);
}

void PaneFind::Report() { result_.emit(total_, current_); }

}  // namespace mirune
