// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's commands: the actions of its group "win" that its own
// buttons bind to (the parts add theirs through BindCommand), the pane
// cycle of F6, and the keys of the whole reader from the one table.
#include <giomm/simpleaction.h>
#include <giomm/simpleactiongroup.h>

#include <string>

#include "app/main_window.h"
#include "core/accels.h"

namespace mirune {

void MainWindow::CreateActions() {
  actions_ = Gio::SimpleActionGroup::create();
  controls_.actions = actions_;
  insert_action_group("win", actions_);
  const struct {
    const char* action;
    void (MainWindow::*handler)();
  } actions[] = {
      {"back", &MainWindow::commandBack_Click},
      {"forward", &MainWindow::commandForward_Click},
      {"update", &MainWindow::commandUpdate_Click},
      {"stop", &MainWindow::StopOrCloseFind},
      {"howto", &MainWindow::commandHowtouse_Click},
      {"bbs-top", &MainWindow::commandCT_Click},
      {"search", &MainWindow::commandSearch_Click},
      {"chat-howto", &MainWindow::commandChat2_Click},
      {"zoom-in", &MainWindow::ZoomIn},
      {"zoom-out", &MainWindow::ZoomOut},
      {"zoom-reset", &MainWindow::ZoomReset},
      {"find", &MainWindow::Find},
      {"find-next", &MainWindow::FindNext},
      {"find-previous", &MainWindow::FindPrevious},
      {"find-close", &MainWindow::FindClose},
  };
  for (const auto& a : actions) actions_->add_action(a.action, sigc::mem_fun(*this, a.handler));
  // 終了 is the application's action "end" (which also serves `gapplication
  // action`); a window without an application holds it itself.
  if (!options_.app) actions_->add_action("end", [this] { commandEnd_Click(); });
}

// Esc is 読込中止, except while the focus is in the find bar, where it
// closes the bar: one action, so the two never race for the key. The
// button takes the focus when clicked, so it always stops.
void MainWindow::StopOrCloseFind() {
  if (find_bar_.FocusWithin()) {
    FindClose();
  } else {
    commandStop_Click();
  }
}

const char* MainWindow::EndAction() const { return options_.app ? "app.end" : "win.end"; }

void MainWindow::BuildShortcuts() {
  focus_chain_ = std::make_unique<FocusChain>(
      *this, fixed_, std::vector<Gtk::Widget*>{WB1_->widget(), WB2_->widget()});
  actions_->add_action("next-pane", [this] { focus_chain_->CyclePanes(true); });
  actions_->add_action("previous-pane", [this] { focus_chain_->CyclePanes(false); });
  if (options_.app) {
    SetAccels(*options_.app.get());
  } else {
    // A window of its own (tests, tools): the same table, on the window.
    add_controller(WindowShortcuts());
  }
  ShowKeysInTooltips(fixed_);
  // The window opens on its first control (戻る), never on a pane.
  set_focus(commandBack_);
}

}  // namespace mirune
