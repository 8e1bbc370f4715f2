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
      {"back", &MainWindow::commandBack_Click},     {"forward", &MainWindow::commandForward_Click},
      {"update", &MainWindow::commandUpdate_Click}, {"stop", &MainWindow::commandStop_Click},
      {"end", &MainWindow::commandEnd_Click},
  };
  for (const auto& a : actions) group->add_action(a.action, sigc::mem_fun(*this, a.handler));
  insert_action_group("win", group);

  const struct {
    const char* keys;
    const char* action;
  } keys[] = {
      {"<Alt>Left", "back"},    {"<Alt>Right", "forward"}, {"F5", "update"},
      {"<Control>r", "update"}, {"Escape", "stop"},        {"<Control>q", "end"},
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
