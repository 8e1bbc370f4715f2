// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/page_fetch.h"

#include <utility>

namespace mirune {

// open and on_cancel are cleared before the callback runs, so a Cancel made from inside the
// callback finds the fetch closed and does nothing.
void FetchHandle::Pending::Deliver(std::optional<std::u16string> body) {
  if (!open) return;
  open = false;
  on_cancel = nullptr;
  // done is moved out first, so the callback may drop the last reference to this Pending without
  // harm.
  Done call = std::move(done);
  done = nullptr;
  if (call) call(std::move(body));
}

FetchHandle& FetchHandle::operator=(FetchHandle&& other) noexcept {
  if (this != &other) {
    // The fetch this handle already held is cancelled before it takes over the other one.
    Cancel();
    pending_ = std::move(other.pending_);
  }
  return *this;
}

FetchHandle FetchHandle::Create(Done done, std::shared_ptr<Pending>* pending) {
  FetchHandle handle;
  handle.pending_ = std::make_shared<Pending>();
  handle.pending_->done = std::move(done);
  if (pending) *pending = handle.pending_;
  return handle;
}

void FetchHandle::Cancel() {
  std::shared_ptr<Pending> p = std::move(pending_);
  pending_.reset();
  if (!p || !p->open) return;
  // open and done are cleared before stop runs, so a Deliver reached from the stop call hands
  // nothing over.
  p->open = false;
  p->done = nullptr;
  std::function<void()> stop = std::move(p->on_cancel);
  p->on_cancel = nullptr;
  if (stop) stop();
}

}  // namespace mirune
