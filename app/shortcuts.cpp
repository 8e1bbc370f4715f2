// The main window's keys. Each key activates an action of the window's
// group "win", and each action runs the handler of the button that does the
// same, so a key and its button never differ.
#include <giomm/simpleactiongroup.h>
#include <gtkmm/shortcut.h>
#include <gtkmm/shortcutaction.h>
#include <gtkmm/shortcuttrigger.h>

#include <string>

#include "app/main_window.h"

namespace mirune {

void MainWindow::BuildShortcuts() {
  auto group = Gio::SimpleActionGroup::create();
  const struct {
    const char* action;
    void (MainWindow::*handler)();
  } actions[] = {
      {"back", &MainWindow::commandBack_Click},
      {"forward", &MainWindow::commandForward_Click},
      {"update", &MainWindow::commandUpdate_Click},
      {"stop", &MainWindow::commandStop_Click},
      {"end", &MainWindow::commandEnd_Click},
      {"zoom-in", &MainWindow::ZoomIn},
      {"zoom-out", &MainWindow::ZoomOut},
      {"zoom-reset", &MainWindow::ZoomReset},
      {"find", &MainWindow::Find},
      {"find-next", &MainWindow::FindNext},
      {"find-previous", &MainWindow::FindPrevious},
      {"find-close", &MainWindow::FindClose},
  };
  for (const auto& a : actions) group->add_action(a.action, sigc::mem_fun(*this, a.handler));
  insert_action_group("win", group);
  // Esc closes the find bar while the focus is in it; otherwise the
  // disabled action lets Esc fall through to 読込中止.
  auto find_close =
      std::dynamic_pointer_cast<Gio::SimpleAction>(group->lookup_action("find-close"));
  find_close->set_enabled(false);
  find_bar_.signal_focus_within().connect(
      [find_close](bool within) { find_close->set_enabled(within); });

  const struct {
    const char* keys;
    const char* action;
  } keys[] = {
      {"<Alt>Left", "back"},
      {"<Alt>Right", "forward"},
      {"F5", "update"},
      {"<Control>r", "update"},
      {"Escape", "find-close"},
      {"Escape", "stop"},
      {"<Control>q", "end"},
      {"<Control>plus", "zoom-in"},
      {"<Control>equal", "zoom-in"},
      {"<Control>KP_Add", "zoom-in"},
      {"<Control>minus", "zoom-out"},
      {"<Control>KP_Subtract", "zoom-out"},
      {"<Control>0", "zoom-reset"},
      {"<Control>KP_0", "zoom-reset"},
      {"<Control>f", "find"},
      {"F3", "find-next"},
      {"<Control>g", "find-next"},
      {"<Shift>F3", "find-previous"},
      {"<Control><Shift>g", "find-previous"},
  };
  shortcuts_ = Gtk::ShortcutController::create();
  // The window sees its keys before the focused pane does, so the web
  // page cannot swallow them.
  shortcuts_->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
  for (const auto& k : keys) {
    shortcuts_->add_shortcut(
        Gtk::Shortcut::create(Gtk::ShortcutTrigger::parse_string(k.keys),
                              Gtk::NamedAction::create(std::string("win.") + k.action)));
  }
  add_controller(shortcuts_);
}

}  // namespace mirune
