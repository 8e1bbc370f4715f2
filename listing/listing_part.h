// The list command: リスト shows, in WB1, a cleaned-up list of the current
// room's threads (the search answer since the last access, or the room's
// top page when chkSaikin is off), written to the local page wb1.htm.
#pragma once

#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/fixed.h>
#include <gtkmm/label.h>

#include <string>

#include "core/main_state.h"

namespace mirune {

class ListingPart {
 public:
  explicit ListingPart(PartContext ctx) : ctx_(ctx) {}
  // Builds this part's controls into the main window's fixed layout.
  void Build(Gtk::Fixed& fixed);

  // Handler of cmdList.
  void cmdList_Click();
  // Leaves the search query for the current room since the last access in
  // surl and shows it in txtTmp.
  void BuildSearchUrl();
  // Fetches surl, rewrites the answer and writes wb1.htm, showing its
  // progress in textURL. Handles no failure itself: the first failing step
  // ends it (false), leaving that step's progress text (or, when the fetch
  // fails, that the list could not be fetched) and the old wb1.htm.
  bool BuildListPage();

  Gtk::Button& cmdList() { return cmdList_; }
  Gtk::CheckButton& chkSaikin() { return chkSaikin_; }

  // Where the list page is written.
  std::string ListPagePath() const { return ctx_.state.Path_Name + "wb1.htm"; }

 private:
  void ShowProgress(const std::u16string& text);

  PartContext ctx_;
  Gtk::Button cmdList_;
  Gtk::CheckButton chkSaikin_;
  Gtk::Label chkSaikinCaption_;
};

}  // namespace mirune
