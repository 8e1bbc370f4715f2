// SPDX-License-Identifier: GPL-3.0-or-later
// The list command: リスト shows, in WB1, a cleaned-up list of the current
// room's threads (the search answer since the last access, or the room's
// top page when chkSaikin is off), written to the local page wb1.htm.
//
// The command fetches its address once and waits without blocking the main
// loop. While it waits (and while it rewrites the answer, a step per
// painted frame) the main window holds its other input; StopList (読込中止,
// Esc) cancels it, and nothing is written.
#pragma once

#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/fixed.h>
#include <gtkmm/label.h>
#include <sigc++/signal.h>

#include <memory>
#include <optional>
#include <string>

#include "core/app_files.h"
#include "core/main_state.h"
#include "core/paint_pacer.h"
#include "listing/list_page.h"

namespace mirune {

class ListingPart {
 public:
  // What textURL says after StopList.
  static constexpr char16_t kStoppedText[] = u"リストの取得を中止しました。";

  explicit ListingPart(PartContext ctx) : ctx_(ctx) {}
  ~ListingPart();
  ListingPart(const ListingPart&) = delete;
  ListingPart& operator=(const ListingPart&) = delete;

  // Builds this part's controls into the main window's fixed layout.
  void Build(Gtk::Fixed& fixed);

  // Handler of cmdList. Ignored while a list is under way.
  void cmdList_Click();
  // Leaves the search query for the current room since the last access in
  // surl and shows it in txtTmp.
  void BuildSearchUrl();
  // Rewrites the fetched answer and writes wb1.htm, showing its progress in
  // textURL, then shows wb1.htm in WB1. A failing step (no answer, a
  // rewrite that cannot finish, a file that cannot be written) ends the
  // build, leaving that step's progress text (with no answer: that the list
  // could not be fetched) and the old wb1.htm, which is not shown: the main
  // pane goes back to where it was.
  void BuildListPage(std::optional<std::u16string> answer);

  // True from the fetch's start until the list page is shown.
  bool ListWaits() const { return waits_; }
  // Cancels a list under way: nothing is written and textURL says the list
  // was stopped. False when no list was under way.
  bool StopList();
  // Emitted with true when a list starts waiting, false when it ends.
  sigc::signal<void(bool)>& signal_list_waits() { return list_waits_; }

  Gtk::Button& cmdList() { return cmdList_; }
  Gtk::CheckButton& chkSaikin() { return chkSaikin_; }

  // Where the list page is written.
  std::string ListPagePath() const { return mirune::ListPagePath(ctx_.state.Path_Name); }
  // The page WB1 shows while the list is made; panes step over it in their
  // history.
  static std::u16string WaitingPageAddress(const Addresses& addresses) {
    return addresses.HomeBaseUrl + kHelpWaitingPage;
  }

 private:
  void ShowProgress(const std::u16string& text);
  // Runs `step` once the progress text just set has been painted, unless
  // the list was stopped meanwhile.
  void Then(void (ListingPart::*step)());
  void RewriteStep();
  void RunRewriteStep();
  // Writes wb1.htm and shows `done_text` in textURL, then finishes.
  void WritePage(const std::u16string& text, const char16_t* done_text);
  void Finish(bool built);
  void LeaveWaitingPage();
  void BeginWait();
  void EndWait();

  PartContext ctx_;
  Gtk::Button cmdList_;
  Gtk::CheckButton chkSaikin_;
  Gtk::Label chkSaikinCaption_;

  bool waits_ = false;
  bool waiting_shown_ = false;  // WB1 has arrived at the waiting page
  bool bad_date_ = false;       // the last access of the list under way is no date-time text
  unsigned generation_ = 0;     // raised by every start and stop
  FetchHandle fetch_;
  MainWaits::Token token_;
  std::unique_ptr<ListRewrite> rewrite_;
  std::unique_ptr<PaintPacer> pacer_;
  sigc::signal<void(bool)> list_waits_;
  int close_listener_ = 0;
};

}  // namespace mirune
