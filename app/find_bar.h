// SPDX-License-Identifier: GPL-3.0-or-later
// The find bar over the main pane: a search box that searches as you type,
// the number of matches, previous / next, and close. Hidden until opened.
#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/eventcontrollerfocus.h>
#include <gtkmm/fixed.h>
#include <gtkmm/label.h>
#include <gtkmm/searchentry.h>

#include <memory>

#include "platform/pane_find.h"

namespace mirune {

class FindBar {
 public:
  FindBar();
  ~FindBar();
  FindBar(const FindBar&) = delete;
  FindBar& operator=(const FindBar&) = delete;

  // Places the bar in the main window's layout over the top right corner of
  // `pane`'s place; a pane that is no web pane (a fake) gets no search.
  void Build(Gtk::Fixed& fixed, Gtk::Widget* pane);

  // Shows the bar with the focus in its box, its text selected; a text
  // already there is searched again.
  void Open();
  // Hides the bar, takes the highlights away and gives the focus back to
  // the pane.
  void Close();
  // The next / previous match; opens the bar when it holds no text yet.
  void Next();
  void Previous();

  bool shown() const { return bar_.get_visible(); }
  // Whether the focus is in the bar.
  bool FocusWithin() const { return focus_->contains_focus(); }

  Gtk::SearchEntry& entry() { return entry_; }
  Gtk::Label& count() { return *count_; }

 private:
  void Show(unsigned total, unsigned current);

  Gtk::Box bar_;
  Gtk::SearchEntry entry_;
  Gtk::Label* count_ = nullptr;  // a status label, owned by the bar
  Gtk::Button previous_, next_, close_;
  Gtk::Widget* pane_ = nullptr;
  std::unique_ptr<PaneFind> find_;
  Glib::RefPtr<Gtk::EventControllerFocus> focus_;
};

}  // namespace mirune
