// SPDX-License-Identifier: GPL-3.0-or-later
// Where the panes' reading aids keep their data: the mute list and the
// drafts in the user's data folder, and the mute list's dialog.
#pragma once

#include <gtkmm/window.h>

#include <memory>
#include <string>

#include "core/draft_store.h"
#include "core/mute_list.h"
#include "platform/reading_aids.h"
#include "reading/mute_dialog.h"

namespace mirune {

class ReadingAidsHome {
 public:
  // `data_dir` ends with "/"; drafts older than thirty days are dropped now.
  ReadingAidsHome(const std::string& data_dir, Gtk::Window& window);

  // The aids of a pane that shows the BBS under `bbs_base` and the reply
  // form at `reply_form_path`.
  ReadingAidsOptions OptionsFor(const std::string& bbs_base, const std::string& reply_form_path);
  void ShowMuteList();

  MuteList& mute() { return mute_; }
  DraftStore& drafts() { return drafts_; }

 private:
  Gtk::Window& window_;
  MuteList mute_;
  DraftStore drafts_;
  std::unique_ptr<MuteDialog> dialog_;
};

}  // namespace mirune
