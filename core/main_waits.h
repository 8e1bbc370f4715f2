// SPDX-License-Identifier: GPL-3.0-or-later
// What the main window's handlers are waiting for. A handler that starts a
// fetch holds a token until its answer has been handled; while any token is
// held the window is busy: an update tick is put off until the last token
// goes. Closing the window tells every part to drop what it waits for.
// Main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>

namespace mirune {

class MainWaits {
 public:
  class Token {
   public:
    Token() = default;
    ~Token() { Release(); }
    Token(Token&& other) noexcept = default;
    Token& operator=(Token&& other) noexcept;
    Token(const Token&) = delete;
    Token& operator=(const Token&) = delete;
    // Ends this wait; the idle listeners run when it was the last one.
    void Release();
    bool Held() const { return !owner_.expired(); }

   private:
    friend class MainWaits;
    std::weak_ptr<MainWaits*> owner_;
  };

  MainWaits();
  MainWaits(const MainWaits&) = delete;
  MainWaits& operator=(const MainWaits&) = delete;

  Token Begin();
  bool Busy() const { return held_ > 0; }
  bool Closed() const { return closed_; }

  // `listener` runs each time the last wait ends, unless the window is
  // closing. Returns an id for Remove.
  int OnIdle(std::function<void()> listener);
  // `listener` runs once when the window closes.
  int OnClose(std::function<void()> listener);
  void Remove(int id);

  // The window closes: the close listeners drop what they wait for, and
  // nothing runs on idle any more.
  void Close();

  // While the list command waits, WB1's arrival at the waiting page is not
  // handled: the list page's arrival is the one that takes the "list" flag,
  // as when the two navigations end in one arrival.
  void SetListWaits(bool waits) { list_waits_ = waits; }
  bool ListWaits() const { return list_waits_; }

 private:
  void End();

  std::shared_ptr<MainWaits*> self_;
  int held_ = 0;
  bool closed_ = false;
  bool list_waits_ = false;
  int next_id_ = 0;
  std::map<int, std::function<void()>> idle_, close_;
};

}  // namespace mirune
