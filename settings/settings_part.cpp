// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings_part.h"

#include <glibmm/main.h>

#include "common/app_dir.h"
#include "core/commands.h"
#include "core/layout.h"

namespace mirune {

void SettingsPart::Build(Gtk::Fixed& fixed) {
  cmdOpenSettei.set_label("設定");
  cmdOpenSettei.set_name("cmdOpenSettei");
  Place(fixed, cmdOpenSettei, 13320, 1320, 1335, 375);
  BindCommand(ctx_.controls, cmdOpenSettei, "settings", [this] { cmdOpenSettei_Click(); });
}

SettingsDialog* SettingsPart::dialog() { return *formSettei; }

void SettingsPart::cmdOpenSettei_Click() {
  if (SettingsDialog* open = dialog()) {
    open->present();
    return;
  }
  // A closed dialog is deleted; each opening starts afresh.
  const std::string& dir = ctx_.state.Path_Name;
  auto* open = new SettingsDialog(dir.empty() ? ExecutableDir() : dir, ctx_.state.poster);
  AdoptUntilClosed(formSettei, open);
  // The program lives while the dialog is open, even after the main window
  // has closed.
  if (ctx_.app) ctx_.app->add_window(*open);
  // It belongs to the main window (kept above it), but is not modal.
  if (ctx_.controls.window) open->set_transient_for(*ctx_.controls.window);
  open->Form_Load();
  open->present();
}

}  // namespace mirune
