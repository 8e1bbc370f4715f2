// Thread reading in the main window: what happens when WB1 arrives at a
// page (thread tracking with the room's read log, then the lower pane's
// dispatch with the reply form), the thread-number box's buttons and the
// new-thread command.
#pragma once

#include <gtkmm/button.h>
#include <gtkmm/fixed.h>

#include "core/main_state.h"

namespace mirune {

class ReadingPart {
 public:
  explicit ReadingPart(PartContext ctx) : ctx_(ctx) {}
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

 private:
  void TrackThread();
  void DispatchLowerPane();
  void ShowReplyForm();
  void ShowTitle();
  void WB1_TitleChange();

  PartContext ctx_;
  // textURL follows WB1's title while it still shows the text this part put
  // there for the page on screen (a title often arrives after the page).
  bool title_follows_ = false;
  std::u16string title_shown_;
  Gtk::Button cmdShowSled_{"表示"};
  Gtk::Button commandMSGNoClear_{"Clear"};
  Gtk::Button cmdPost_{"新規投稿"};
};

}  // namespace mirune
