// SPDX-License-Identifier: GPL-3.0-or-later
// How the demo BBS serves its connections: each on a thread of its own, at
// most kMaxConnections at once. A client that trickles its request (a byte
// now and then, each within the read timeout) holds only its own thread,
// so a flood of slow clients does not hold back the pages of the others;
// beyond the limit, the server accepts no more until one ends (the new
// ones wait in the listening socket's backlog).
#pragma once

#include <httplib.h>

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace mirune::demo_bbs {

inline constexpr std::size_t kMaxConnections = 256;

class ConnectionQueue : public httplib::TaskQueue {
 public:
  void enqueue(std::function<void()> fn) override {
    std::shared_ptr<State> state = state_;
    {
      std::unique_lock<std::mutex> lock(state->mutex);
      state->changed.wait(lock, [&] { return state->open < kMaxConnections || state->closing; });
      ++state->open;
    }
    std::thread([state, fn = std::move(fn)] {
      fn();
      std::lock_guard<std::mutex> lock(state->mutex);
      --state->open;
      state->changed.notify_all();
    }).detach();
  }

  // Waits for the connections still open, as a pool joins its workers
  // (each ends at the read timeout once its client stops sending).
  void shutdown() override {
    std::unique_lock<std::mutex> lock(state_->mutex);
    state_->closing = true;
    state_->changed.notify_all();
    state_->changed.wait(lock, [&] { return state_->open == 0; });
  }

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t open = 0;
    bool closing = false;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace mirune::demo_bbs
