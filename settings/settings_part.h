// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's button "設定", which opens the settings dialog.
#pragma once

#include <gtkmm/button.h>
#include <gtkmm/fixed.h>

#include <memory>

#include "core/main_state.h"
#include "core/window_lifetime.h"
#include "settings/settings_dialog.h"

namespace mirune {

class SettingsPart {
 public:
  // A dialog still open when the main window goes stays open on its own
  // and is deleted once closed (core/window_lifetime.h).
  explicit SettingsPart(PartContext ctx) : ctx_(ctx) {}
  SettingsPart(const SettingsPart&) = delete;
  SettingsPart& operator=(const SettingsPart&) = delete;

  // Builds this part's controls into the main window's fixed layout.
  void Build(Gtk::Fixed& fixed);

  // Shows the settings dialog without making it modal: the open one again
  // (with its unsaved edits) while there is one, else a new one that reads
  // the settings file.
  void cmdOpenSettei_Click();

  // The open dialog, or null.
  SettingsDialog* dialog();

 private:
  PartContext ctx_;
  Gtk::Button cmdOpenSettei;
  OpenWindow<SettingsDialog> formSettei = NoOpenWindow<SettingsDialog>();
};

}  // namespace mirune
