// SPDX-License-Identifier: GPL-3.0-or-later
// The order of a pane's navigations as the web engine is handed them.
//
// The engine loses a navigation that it is handed while a load of a local
// page, which it runs in a web process of its own, is still provisional:
// the local page commits and the newer navigation is dropped without a
// signal (seen as the waiting page of the list left for good, about one
// press in twenty when the list page followed it within milliseconds). So a
// pane hands the engine one navigation at a time behind a local page: a
// request made while such a load is under way is held, and handed over when
// a page commits or that load ends; a later request replaces the held one. A web
// page's load is never waited for (it may never answer): a request behind
// it is handed over at once, as the engine expects.
//
// Each request gets a number; a commit is reported only for the load of the
// latest request, so the commit of a load that was replaced stays silent.
// Header-only, no engine types.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace mirune {

class PaneRequests {
 public:
  // A Navigate to `uri`: the address to hand the engine now, or nothing
  // while it is held. `local` tells whether `uri` is a local page.
  // `engine_loading`: whether the engine has any load under way; when it
  // has none, nothing can be lost and nothing is held.
  std::optional<std::string> Navigate(std::string uri, bool local, bool engine_loading) {
    ++requested_;
    if (!engine_loading) in_flight_ = false;
    if (in_flight_ && in_flight_local_) {
      held_ = Held{std::move(uri), local};
      return std::nullopt;
    }
    Issue(local);
    return uri;
  }
  // A step in the history or a reload: handed over at once, and any held
  // address is dropped (the newest request wins).
  void HistoryStep() {
    ++requested_;
    held_.reset();
    Issue(false);
  }
  // Stop: the held address is not loaded either.
  void Stop() { held_.reset(); }

  void Started() {
    started_ = issued_;
    started_since_issue_ = true;
  }
  // True when a commit belongs to the latest request.
  bool CommitIsCurrent() const { return started_ == requested_; }
  // A load committed (`committed`) or finished: the held address, if any,
  // to hand over now. Any commit ends the wait: the engine has settled on a
  // page. A finish ends it only once a load has started since the last
  // address was handed over; the finish of the load that address replaced
  // comes before that start and says nothing about the new one.
  std::optional<std::string> LoadEnded(bool committed) {
    if (!committed && !started_since_issue_) return std::nullopt;
    in_flight_ = false;
    if (!held_) return std::nullopt;
    Held next = std::move(*held_);
    held_.reset();
    Issue(next.local);
    return std::move(next.uri);
  }
  bool Holds() const { return held_.has_value(); }

 private:
  struct Held {
    std::string uri;
    bool local = false;
  };
  void Issue(bool local) {
    issued_ = requested_;
    started_since_issue_ = false;
    in_flight_ = true;
    in_flight_local_ = local;
  }

  std::uint64_t requested_ = 0;  // raised by every request, held or not
  std::uint64_t issued_ = 0;     // the latest request handed to the engine
  std::uint64_t started_ = 0;    // the request whose load started last
  bool in_flight_ = false;
  bool in_flight_local_ = false;
  bool started_since_issue_ = false;
  std::optional<Held> held_;
};

}  // namespace mirune
