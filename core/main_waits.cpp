// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/main_waits.h"

#include <utility>
#include <vector>

namespace mirune {

MainWaits::Token& MainWaits::Token::operator=(Token&& other) noexcept {
  if (this != &other) {
    Release();
    // Releasing first ends this token's own wait before it takes over the other's, and resetting
    // `other` keeps the wait from ending twice.
    owner_ = std::move(other.owner_);
    other.owner_.reset();
  }
  return *this;
}

void MainWaits::Token::Release() {
  // The owner is held weakly, so a token that outlives its MainWaits does nothing; resetting first
  // makes a second Release a no-op.
  std::shared_ptr<MainWaits*> owner = owner_.lock();
  owner_.reset();
  if (owner) (*owner)->End();
}

// Tokens keep a weak reference to this shared cell, which dies with the MainWaits.
MainWaits::MainWaits() : self_(std::make_shared<MainWaits*>(this)) {}

MainWaits::Token MainWaits::Begin() {
  Token token;
  token.owner_ = self_;
  ++held_;
  return token;
}

void MainWaits::End() {
  // held_ never drops below zero, even on extra calls.
  if (held_ > 0) --held_;
  if (held_ > 0 || closed_) return;
  // A listener may start a new wait, or remove itself: run a copy, and stop
  // as soon as the window is busy again.
  std::vector<int> ids;
  for (const auto& entry : idle_) ids.push_back(entry.first);
  for (int id : ids) {
    if (held_ > 0 || closed_) return;
    auto it = idle_.find(id);
    if (it == idle_.end()) continue;
    // The listener is copied so that removing itself while it runs does not destroy the function
    // being called.
    std::function<void()> listener = it->second;
    listener();
  }
}

int MainWaits::OnIdle(std::function<void()> listener) {
  idle_[++next_id_] = std::move(listener);
  return next_id_;
}

int MainWaits::OnClose(std::function<void()> listener) {
  close_[++next_id_] = std::move(listener);
  return next_id_;
}

void MainWaits::Remove(int id) {
  idle_.erase(id);
  close_.erase(id);
}

void MainWaits::Close() {
  if (closed_) return;
  closed_ = true;
  // close_ is moved out and closed_ is set first, so listeners that register or remove during
  // Close do not disturb the loop, and End runs no idle listeners afterwards.
  std::map<int, std::function<void()>> listeners = std::move(close_);
  close_.clear();
  for (auto& entry : listeners) entry.second();
}

}  // namespace mirune
