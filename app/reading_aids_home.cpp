// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/reading_aids_home.h"

#include <glib.h>

namespace mirune {

// The paths are plain concatenation, which relies on data_dir ending in "/". The drafts get the
// current time in whole seconds (microseconds / G_USEC_PER_SEC) to judge their age.
ReadingAidsHome::ReadingAidsHome(const std::string& data_dir, Gtk::Window& window)
    : window_(window),
      mute_(data_dir + kMuteListFileName),
      drafts_(data_dir + kDraftsFileName, g_get_real_time() / G_USEC_PER_SEC) {}

ReadingAidsOptions ReadingAidsHome::OptionsFor(const std::string& bbs_base,
                                               const std::string& reply_form_path) {
  ReadingAidsOptions o;
  o.bbs_base = bbs_base;
  o.reply_form_path = reply_form_path;
  o.mute = &mute_;
  o.drafts = &drafts_;
  // The callback captures this, so the options must not outlive this object.
  o.open_mute_list = [this] { ShowMuteList(); };
  return o;
}

void ReadingAidsHome::ShowMuteList() {
  // The dialog is created on the first request and reused afterwards; present shows or raises it.
  if (!dialog_) dialog_ = std::make_unique<MuteDialog>(mute_, &window_);
  dialog_->present();
}

}  // namespace mirune
