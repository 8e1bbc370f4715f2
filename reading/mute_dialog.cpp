// SPDX-License-Identifier: GPL-3.0-or-later
#include "reading/mute_dialog.h"

#include <gtkmm/label.h>

namespace mirune {

// The dialog subscribes to the list's changes and keeps the id so the destructor can unsubscribe;
// the callback captures this, so it must not outlive the dialog.
MuteDialog::MuteDialog(MuteList& list, Gtk::Window* parent) : list_(list) {
  set_title("NGワード");
  set_name("formMute");
  set_default_size(360, 320);
  if (parent) set_transient_for(*parent);
  // Closing only hides the window, so the same dialog can be shown again.
  set_hide_on_close(true);
  box_.set_margin(8);
  scroll_.set_child(rows_);
  scroll_.set_vexpand(true);
  rows_.set_name("lstMute");
  gtk_accessible_update_property(GTK_ACCESSIBLE(rows_.gobj()), GTK_ACCESSIBLE_PROPERTY_LABEL,
                                 "NGワードの一覧", -1);
  entry_.set_name("txtMute");
  entry_.set_hexpand(true);
  gtk_accessible_update_property(GTK_ACCESSIBLE(entry_.gobj()), GTK_ACCESSIBLE_PROPERTY_LABEL,
                                 "追加するNGワード", -1);
  add_.set_name("cmdMuteAdd");
  remove_.set_name("cmdMuteRemove");
  close_.set_name("cmdMuteClose");
  add_row_.append(entry_);
  add_row_.append(add_);
  box_.append(scroll_);
  box_.append(add_row_);
  box_.append(remove_);
  box_.append(close_);
  set_child(box_);
  add_.signal_clicked().connect([this] { Add(); });
  entry_.signal_activate().connect([this] { Add(); });
  remove_.signal_clicked().connect([this] { RemoveSelected(); });
  close_.signal_clicked().connect([this] { set_visible(false); });
  // Rows are rebuilt only through this listener: adds and removes made here, or elsewhere, reach
  // the list box by way of the list's change notice.
  listener_ = list_.OnChange([this] { Fill(); });
  Fill();
}

MuteDialog::~MuteDialog() { list_.RemoveListener(listener_); }

void MuteDialog::Add() {
  // The typed text is cleared only when the list accepted it; a refused entry stays in the box.
  if (list_.Add(entry_.get_text())) entry_.set_text("");
}

void MuteDialog::RemoveSelected() {
  Gtk::ListBoxRow* row = rows_.get_selected_row();
  if (!row) return;
  // Removal goes by the row label's text; the row itself disappears when the listener refills.
  if (auto* label = dynamic_cast<Gtk::Label*>(row->get_child())) list_.Remove(label->get_text());
}

void MuteDialog::Fill() {
  while (Gtk::Widget* child = rows_.get_first_child()) rows_.remove(*child);
  for (const std::string& e : list_.entries()) {
    auto* label = Gtk::make_managed<Gtk::Label>(e);
    label->set_xalign(0);
    rows_.append(*label);
  }
}

}  // namespace mirune
