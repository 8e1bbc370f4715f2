#include "settings/settings_part.h"

#include <glibmm/main.h>

#include "common/app_dir.h"
#include "core/commands.h"
#include "core/layout.h"

namespace mirune {

SettingsPart::~SettingsPart() {
  if (!dialog()) return;
  // The dialog needs nothing of the main window: it lives on until its own
  // close, and is deleted after the close has been handled.
  SettingsDialog* open = formSettei.release();
  open->signal_hide().connect(
      [open] { Glib::signal_idle().connect_once([open] { delete open; }); });
}

void SettingsPart::Build(Gtk::Fixed& fixed) {
  cmdOpenSettei.set_label("設定");
  cmdOpenSettei.set_name("cmdOpenSettei");
  Place(fixed, cmdOpenSettei, 13320, 1320, 1335, 375);
  BindCommand(ctx_.controls, cmdOpenSettei, "settings", [this] { cmdOpenSettei_Click(); });
}

SettingsDialog* SettingsPart::dialog() {
  return formSettei && formSettei->get_visible() ? formSettei.get() : nullptr;
}

void SettingsPart::cmdOpenSettei_Click() {
  if (SettingsDialog* open = dialog()) {
    open->present();
    return;
  }
  // A closed dialog is only hidden; each opening starts afresh.
  const std::string& dir = ctx_.state.Path_Name;
  formSettei =
      std::make_unique<SettingsDialog>(dir.empty() ? ExecutableDir() : dir, ctx_.state.poster);
  // The program lives while the dialog is open, even after the main window
  // has closed.
  if (ctx_.app) ctx_.app->add_window(*formSettei);
  // It belongs to the main window (kept above it), but is not modal.
  if (ctx_.controls.window) formSettei->set_transient_for(*ctx_.controls.window);
  formSettei->Form_Load();
  formSettei->present();
}

}  // namespace mirune
