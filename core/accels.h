// Every key of the reader, in one table: each row names an action (of a
// window, "win.*", or of the application, "app.*") and its keys, as GTK
// writes triggers. The application sets them with set_accels_for_action;
// GTK then takes them in the capture phase of each window of the
// application, before the focused widget (a web page) sees them.
#pragma once

#include <gtkmm/application.h>

#include <vector>

namespace mirune {

struct AccelRow {
  const char* action;
  std::vector<Glib::ustring> keys;
};

// One key may serve several windows (Esc: 読込中止 in the main window,
// closing the settings dialog there); each window holds only its own action.
inline const std::vector<AccelRow>& AccelTable() {
  static const std::vector<AccelRow> table = {
      // The main window.
      {"win.back", {"<Alt>Left"}},
      {"win.forward", {"<Alt>Right"}},
      {"win.update", {"F5", "<Control>r"}},
      {"win.stop", {"Escape"}},
      {"app.end", {"<Control>q"}},
      {"win.next-pane", {"F6"}},
      {"win.previous-pane", {"<Shift>F6"}},
      // The settings dialog.
      {"win.close-unsaved", {"Escape", "<Control>w"}},
      // The chat window.
      {"win.end-chat", {"<Control>w"}},
  };
  return table;
}

inline void SetAccels(Gtk::Application& app) {
  for (const AccelRow& row : AccelTable()) app.set_accels_for_action(row.action, row.keys);
}

}  // namespace mirune
