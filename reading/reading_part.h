// SPDX-License-Identifier: GPL-3.0-or-later
// Thread reading in the main window: what happens when WB1 arrives at a
// page (thread tracking with the room's read log, then the lower pane's
// dispatch with the reply form), the thread-number box's buttons and the
// new-thread command.
//
// The reply-form check reads the page WB1 has just loaded from the engine
// (a fetch only when the engine cannot give it) and waits without blocking
// the main loop; when WB1 arrives at another page, or goes elsewhere,
// before the check ends, the check's result is dropped, so WB2 never shows
// an earlier thread's form. A page that never finishes loading does not
// hold the check longer than a fetch may take (CheckLimit): the check then
// ends as a failed fetch does.
#pragma once

#include <gtkmm/button.h>
#include <gtkmm/fixed.h>
#include <gtkmm/label.h>
#include <sigc++/connection.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "core/main_state.h"

namespace mirune {

// What the band says when a pane showing a form's answer is not reloaded.
inline constexpr char16_t kNotResentText[] =
    u"送信したフォームの結果のページは再読み込みしません（再送信していません）";

class ReadingPart {
 public:
  explicit ReadingPart(PartContext ctx) : ctx_(ctx) {}
  ~ReadingPart();
  ReadingPart(const ReadingPart&) = delete;
  ReadingPart& operator=(const ReadingPart&) = delete;
  // Builds 表示, Clear and 新規投稿 into the main window's fixed layout and
  // connects the thread-number box's key handler.
  void Build(Gtk::Fixed& fixed);

  // WB1's navigation-complete notification: thread tracking, then the
  // lower pane's dispatch. Every step goes on after a failing one.
  void WB1_NavigateComplete2();
  // 表示: opens the thread typed into textMSGNo (always in hikoshima).
  void cmdShowSled_Click();
  // Clear: empties textMSGNo; bbs_number stays.
  void commandMSGNoClear_Click();
  // Keys typed into textMSGNo do nothing beyond the box's own editing.
  void textMSGNo_KeyPress();
  // 新規投稿: the BBS's new-thread page for the current room.
  void cmdPost_Click();

  // 「新着 N」 in the band, empty when nothing is new.
  Gtk::Label& lblNewComments() { return lblNewComments_; }
  // True while a reply-form check waits for the page's text.
  bool CheckWaits() const { return check_token_.Held(); }
  // How long the check waits for the engine's copy of the page: the
  // fetch's own total limit unless a test sets another.
  static constexpr std::chrono::milliseconds kCheckLimit{30000};
  void SetCheckLimit(std::chrono::milliseconds limit) { check_limit_ = limit; }

 private:
  void TrackThread();
  void DispatchLowerPane();
  void StartReplyCheck();
  void FetchForCheck(unsigned generation, const std::u16string& url);
  void FinishReplyCheck(const std::u16string& url, const std::optional<std::u16string>& page);
  void DropCheck();
  void ShowReplyForm(const std::optional<std::u16string>& page);
  void ShowTitle();
  void WB1_TitleChange();
  void ConnectFormAnswers();
  void SayNotResent();
  void WB2_FormAnswered(int status);
  void ShowNewCount(int n);

  PartContext ctx_;
  // textURL follows WB1's title while it still shows the text this part put
  // there for the page on screen (a title often arrives after the page).
  bool title_follows_ = false;
  std::u16string title_shown_;
  Gtk::Button cmdShowSled_{"表示"};
  Gtk::Button commandMSGNoClear_{"Clear"};
  Gtk::Button cmdPost_{"新規投稿"};
  Gtk::Label lblNewComments_;

  unsigned generation_ = 0;  // raised by every arrival and every drop
  FetchHandle fetch_;
  MainWaits::Token check_token_;
  std::chrono::milliseconds check_limit_ = kCheckLimit;
  sigc::connection check_timer_;
  // Lets an engine answer that comes after the part has gone find it gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  int close_listener_ = 0;
};

}  // namespace mirune
