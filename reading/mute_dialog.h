// SPDX-License-Identifier: GPL-3.0-or-later
// The mute list's dialog (NGワード): shows the entries, adds one typed into
// its box, removes the selected one. Every change is written at once and
// applies at once to the pages on screen.
#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/listbox.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/window.h>

#include "core/mute_list.h"

namespace mirune {

class MuteDialog : public Gtk::Window {
 public:
  MuteDialog(MuteList& list, Gtk::Window* parent);
  ~MuteDialog() override;

  void Add();
  void RemoveSelected();
  Gtk::Entry& entry() { return entry_; }
  Gtk::ListBox& entries() { return rows_; }

 private:
  void Fill();

  MuteList& list_;
  int listener_ = 0;
  Gtk::Box box_{Gtk::Orientation::VERTICAL, 6};
  Gtk::Box add_row_{Gtk::Orientation::HORIZONTAL, 6};
  Gtk::ScrolledWindow scroll_;
  Gtk::ListBox rows_;
  Gtk::Entry entry_;
  Gtk::Button add_{"追加"};
  Gtk::Button remove_{"削除"};
  Gtk::Button close_{"閉じる"};
};

}  // namespace mirune
