// SPDX-License-Identifier: GPL-3.0-or-later
// The page fetch: the whole body decoded from CP932, or nothing. A fetch
// never blocks the main loop: Start returns at once and the answer comes
// back on the main thread through a callback.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace mirune {

// One started fetch. Dropping the handle (or Cancel) drops the result: the
// callback does not run after that. Main thread only.
class FetchHandle {
 public:
  using Done = std::function<void(std::optional<std::u16string> body)>;

  // What a PageFetch implementation keeps while a fetch waits.
  struct Pending {
    bool open = true;
    Done done;
    // Stops the transfer behind the fetch; set by the implementation.
    std::function<void()> on_cancel;
    // Hands the answer to the callback, once; nothing after a cancel.
    void Deliver(std::optional<std::u16string> body);
  };

  FetchHandle() = default;
  ~FetchHandle() { Cancel(); }
  FetchHandle(FetchHandle&& other) noexcept = default;
  FetchHandle& operator=(FetchHandle&& other) noexcept;
  FetchHandle(const FetchHandle&) = delete;
  FetchHandle& operator=(const FetchHandle&) = delete;

  // A handle and the state an implementation answers through.
  static FetchHandle Create(Done done, std::shared_ptr<Pending>* pending);

  // True while the answer has neither been handed over nor dropped.
  bool Waiting() const { return pending_ && pending_->open; }
  void Cancel();

 private:
  std::shared_ptr<Pending> pending_;
};

class PageFetch {
 public:
  virtual ~PageFetch() = default;
  // Starts fetching `address`. `done` runs on the main thread with the body,
  // or nullopt when the fetch failed (bounded by the fetch's timeouts). A
  // fake may answer before Start returns; the real fetch answers later,
  // from the main loop.
  virtual FetchHandle Start(const std::u16string& address, FetchHandle::Done done) = 0;
};

}  // namespace mirune
