// SPDX-License-Identifier: GPL-3.0-or-later
// Every key of the reader, in one table: each row names an action (of a
// window, "win.*", or of the application, "app.*") and its keys, as GTK
// writes triggers. The application sets them with set_accels_for_action;
// GTK then takes them in the capture phase of each window of the
// application, before the focused widget (a web page) sees them.
#pragma once

#include <gtk/gtk.h>
#include <gtkmm/application.h>
#include <gtkmm/button.h>
#include <gtkmm/shortcut.h>
#include <gtkmm/shortcutaction.h>
#include <gtkmm/shortcutcontroller.h>
#include <gtkmm/shortcuttrigger.h>

#include <string>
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
      {"win.zoom-in", {"<Control>plus", "<Control>equal", "<Control>KP_Add"}},
      {"win.zoom-out", {"<Control>minus", "<Control>KP_Subtract"}},
      {"win.zoom-reset", {"<Control>0", "<Control>KP_0"}},
      {"win.find", {"<Control>f"}},
      {"win.find-next", {"F3", "<Control>g"}},
      {"win.find-previous", {"<Shift>F3", "<Control><Shift>g"}},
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

// The window actions' keys of the same table, for a window that has no
// application (tests, tools): a controller that runs in the capture phase,
// as the application's keys do.
inline Glib::RefPtr<Gtk::ShortcutController> WindowShortcuts() {
  auto controller = Gtk::ShortcutController::create();
  controller->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
  for (const AccelRow& row : AccelTable()) {
    if (std::string(row.action).rfind("win.", 0) != 0) continue;
    for (const Glib::ustring& k : row.keys) {
      controller->add_shortcut(Gtk::Shortcut::create(Gtk::ShortcutTrigger::parse_string(k),
                                                     Gtk::NamedAction::create(row.action)));
    }
  }
  return controller;
}

// The keys of `action` as the desktop writes them ("Alt+←"), joined by
// "、"; empty when it has none.
inline std::string KeysOf(const std::string& action) {
  std::string text;
  for (const AccelRow& row : AccelTable()) {
    if (action != row.action) continue;
    for (const Glib::ustring& k : row.keys) {
      guint key = 0;
      GdkModifierType mods{};
      if (!gtk_accelerator_parse(k.c_str(), &key, &mods)) continue;
      gchar* label = gtk_accelerator_get_label(key, mods);
      text += (text.empty() ? "" : "、") + std::string(label);
      g_free(label);
    }
  }
  return text;
}

// Every button under `root` whose command has keys shows them in its
// tooltip ("終了（Ctrl+Q）"); the caption stays as it is.
inline void ShowKeysInTooltips(Gtk::Widget& root) {
  for (Gtk::Widget* c = root.get_first_child(); c; c = c->get_next_sibling()) {
    ShowKeysInTooltips(*c);
    auto* button = dynamic_cast<Gtk::Button*>(c);
    if (!button || button->get_action_name().empty()) continue;
    const std::string keys = KeysOf(button->get_action_name());
    if (!keys.empty()) button->set_tooltip_text(button->get_label() + "（" + keys + "）");
  }
}

}  // namespace mirune
