// SPDX-License-Identifier: GPL-3.0-or-later
// Fakes of the platform seams, shared by the window tests.
#pragma once

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/datetime.h"
#include "core/browser_pane.h"
#include "core/clipboard.h"
#include "core/notification_sink.h"
#include "core/page_fetch.h"

namespace mirune::testing {

// A pane that records what it was asked to do. Navigate updates the address
// at once; a test raises the notifications itself (CompleteNavigation).
class FakePane : public BrowserPane {
 public:
  void Navigate(const std::u16string& address) override {
    navigations.push_back(address);
    if (!history_.empty()) history_.resize(history_pos_ + 1);
    history_.push_back(address);
    history_pos_ = history_.size() - 1;
    location_ = address;
    title_.clear();
  }
  bool GoBack() override {
    ++back_calls;
    if (history_.empty() || history_pos_ == 0) return false;
    location_ = history_[--history_pos_];
    return true;
  }
  bool GoForward() override {
    ++forward_calls;
    if (history_pos_ + 1 >= history_.size()) return false;
    location_ = history_[++history_pos_];
    return true;
  }
  void Stop() override { ++stop_calls; }
  void Refresh() override { ++refresh_calls; }
  std::u16string LocationURL() const override { return location_; }
  std::u16string LocationName() const override { return title_; }
  void SetVisible(bool v) override { visible_ = v; }
  bool Visible() const override { return visible_; }
  Gtk::Widget* widget() override { return nullptr; }
  // Answers with `main_resource` at once, or, with `hold_resource`, when
  // the test calls CompleteResourceRead.
  void MainResourceData(ResourceDone done) override {
    ++resource_reads;
    if (hold_resource) {
      held_reads_.push_back(std::move(done));
    } else {
      done(main_resource);
    }
  }
  // Answers the oldest held read; false when none waits.
  bool CompleteResourceRead() {
    if (held_reads_.empty()) return false;
    ResourceDone done = std::move(held_reads_.front());
    held_reads_.pop_front();
    done(main_resource);
    return true;
  }
  std::size_t HeldResourceReads() const { return held_reads_.size(); }

  // Test controls.
  void SetLocation(const std::u16string& url, const std::u16string& title = u"") {
    location_ = url;
    title_ = title;
  }
  void SetTitle(const std::u16string& title) { title_ = title; }
  // A title arriving after the navigation, as real pages' titles do.
  void ChangeTitle(const std::u16string& title) {
    title_ = title;
    title_change_.emit();
  }
  void CompleteNavigation() { navigate_complete2_.emit(); }
  void ReportProgress(int32_t p, int32_t max) { progress_change_.emit(p, max); }
  std::u16string last_navigation() const {
    return navigations.empty() ? std::u16string() : navigations.back();
  }

  std::vector<std::u16string> navigations;
  int back_calls = 0, forward_calls = 0, stop_calls = 0, refresh_calls = 0;
  // What the engine gives for the page on screen; nullopt: it cannot.
  std::optional<std::u16string> main_resource;
  bool hold_resource = false;
  int resource_reads = 0;

 private:
  std::u16string location_, title_;
  std::vector<std::u16string> history_;
  std::size_t history_pos_ = 0;
  bool visible_ = true;
  std::deque<ResourceDone> held_reads_;
};

// Answers from a table of address -> body; an address not in the table (or
// mapped to nullopt) fails. Every request is recorded. It answers at once
// (before Start returns), or, with `hold`, when the test says
// (CompleteNext), as a slow BBS would.
class FakeFetch : public PageFetch {
 public:
  FetchHandle Start(const std::u16string& address, FetchHandle::Done done) override {
    requests.push_back(address);
    std::shared_ptr<FetchHandle::Pending> pending;
    FetchHandle handle = FetchHandle::Create(std::move(done), &pending);
    if (!hold) {
      pending->Deliver(Answer(address));
    } else {
      pending->on_cancel = [this] { ++cancels; };
      held_.push_back(Held{address, pending});
    }
    return handle;
  }
  std::optional<std::u16string> Answer(const std::u16string& address) {
    if (handler) return handler(address);
    auto it = pages.find(address);
    if (it == pages.end()) return std::nullopt;
    return it->second;
  }
  // Answers the oldest fetch still waiting, from the table; false when none
  // waits.
  bool CompleteNext() {
    DropCancelled();
    if (held_.empty()) return false;
    Held h = held_.front();
    held_.pop_front();
    h.pending->Deliver(Answer(h.address));
    return true;
  }
  // Fetches held and still waiting (not cancelled).
  std::size_t Waiting() {
    DropCancelled();
    return held_.size();
  }

  std::map<std::u16string, std::optional<std::u16string>> pages;
  std::function<std::optional<std::u16string>(const std::u16string&)> handler;
  std::vector<std::u16string> requests;
  bool hold = false;
  int cancels = 0;

 private:
  struct Held {
    std::u16string address;
    std::shared_ptr<FetchHandle::Pending> pending;
  };
  void DropCancelled() {
    held_.erase(
        std::remove_if(held_.begin(), held_.end(), [](const Held& h) { return !h.pending->open; }),
        held_.end());
  }
  std::deque<Held> held_;
};

class FakeClock : public Clock {
 public:
  explicit FakeClock(DateTime now = {2001, 1, 15, 9, 30, 0}) : now(now) {}
  DateTime Now() const override {
    ++reads;
    return now;
  }
  DateTime now;
  mutable int reads = 0;
};

class FakeClipboard : public Clipboard {
 public:
  void GetText(std::function<void(std::u16string)> done) override { done(text); }
  void Clear() override {
    text.clear();
    ++clears;
  }
  void SetText(const std::u16string& t) override {
    text = t;
    history.push_back(t);
  }
  std::u16string text;
  std::vector<std::u16string> history;
  int clears = 0;
};

// Records the rooms announced; the test says whether the main window is
// active.
class FakeNotifications : public NotificationSink {
 public:
  bool MainWindowActive() const override { return active; }
  void RoomHasNewPosts(int room) override { rooms.push_back(room); }
  bool active = false;
  std::vector<int> rooms;
};

}  // namespace mirune::testing
