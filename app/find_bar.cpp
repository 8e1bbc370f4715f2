// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/find_bar.h"

#include <glibmm/main.h>
#include <gtk/gtk.h>
#include <gtkmm/eventcontrollerfocus.h>
#include <gtkmm/eventcontrollerkey.h>

#include <string>

#include "core/layout.h"
#include "platform/pane_zoom.h"

namespace mirune {

namespace {

// The bar's place: over the top right corner of the main pane (left 120,
// top 360, 11775 wide), in twips.
constexpr int kWidth = 6000, kHeight = 375;
constexpr int kLeft = 120 + 11775 - kWidth, kTop = 360;

void SetAccessibleName(Gtk::Widget& w, const char* name) {
  gtk_accessible_update_property(GTK_ACCESSIBLE(w.gobj()), GTK_ACCESSIBLE_PROPERTY_LABEL, name, -1);
}

void SetUpButton(Gtk::Button& b, const char* name, const char* caption, const char* what) {
  b.set_name(name);
  b.set_label(caption);
  b.set_tooltip_text(what);
  b.set_focus_on_click(false);
  SetAccessibleName(b, what);
}

}  // namespace

FindBar::FindBar() : bar_(Gtk::Orientation::HORIZONTAL, 2) {
  // The count is a status: assistive tools read its changes out.
  auto* label = GTK_WIDGET(
      g_object_new(GTK_TYPE_LABEL, "accessible-role", GTK_ACCESSIBLE_ROLE_STATUS, nullptr));
  count_ = Gtk::manage(Glib::wrap(GTK_LABEL(label)));
  count_->set_name("findCount");
  count_->set_width_chars(9);
  count_->set_xalign(0.5);

  bar_.set_name("findBar");
  bar_.add_css_class("mirune-find-bar");
  entry_.set_name("findText");
  entry_.set_hexpand(true);
  g_object_set(entry_.gobj(), "placeholder-text", "ページ内を検索", nullptr);
  SetAccessibleName(entry_, "ページ内を検索");
  SetUpButton(previous_, "findPrevious", "▲", "前を検索 (Shift+F3)");
  SetUpButton(next_, "findNext", "▼", "次を検索 (F3)");
  SetUpButton(close_, "findClose", "×", "検索バーを閉じる (Esc)");
  bar_.append(entry_);
  bar_.append(*count_);
  bar_.append(previous_);
  bar_.append(next_);
  bar_.append(close_);
  bar_.set_visible(false);
  // The bar describes itself to assistive tools as a search region.
  SetAccessibleName(bar_, "ページ内検索");

  // Searches as you type; Enter goes to the next match, Shift+Enter to the
  // previous; Esc closes (the window's Esc key does the same while the
  // focus is in the bar).
  entry_.signal_search_changed().connect([this] {
    if (find_) find_->Search(entry_.get_text());
  });
  entry_.signal_activate().connect([this] { Next(); });
  entry_.signal_stop_search().connect([this] { Close(); });
  auto keys = Gtk::EventControllerKey::create();
  keys->signal_key_pressed().connect(
      [this](guint keyval, guint, Gdk::ModifierType state) {
        const bool enter = keyval == GDK_KEY_Return || keyval == GDK_KEY_KP_Enter;
        if (!enter || (state & Gdk::ModifierType::SHIFT_MASK) != Gdk::ModifierType::SHIFT_MASK) {
          return false;
        }
        Previous();
        return true;
      },
      false);
  entry_.add_controller(keys);
  // The buttons run the main window's find commands, as their keys do.
  previous_.set_action_name("win.find-previous");
  next_.set_action_name("win.find-next");
  close_.set_action_name("win.find-close");

  focus_ = Gtk::EventControllerFocus::create();
  bar_.add_controller(focus_);
}

FindBar::~FindBar() = default;

void FindBar::Build(Gtk::Fixed& fixed, Gtk::Widget* pane) {
  pane_ = pane;
  if (IsWebPane(pane)) {
    find_ = std::make_unique<PaneFind>(*pane);
    find_->signal_result().connect(sigc::mem_fun(*this, &FindBar::Show));
  }
  // Added after the pane, so it lies over it.
  Place(fixed, bar_, kLeft, kTop, kWidth, kHeight);
}

void FindBar::Open() {
  bar_.set_visible(true);
  entry_.grab_focus();
  entry_.select_region(0, -1);
  if (find_ && !entry_.get_text().empty()) find_->Search(entry_.get_text());
}

void FindBar::Close() {
  if (!bar_.get_visible()) return;
  if (find_) find_->Finish();
  bar_.set_visible(false);
  count_->set_text("");
  if (pane_) pane_->grab_focus();
}

void FindBar::Next() {
  if (!bar_.get_visible() || entry_.get_text().empty()) {
    Open();
    return;
  }
  if (find_) find_->Next();
}

void FindBar::Previous() {
  if (!bar_.get_visible() || entry_.get_text().empty()) {
    Open();
    return;
  }
  if (find_) find_->Previous();
}

// "3 / 12", "12 件" before the first match is reached, "一致なし" (no
// match), or nothing while the box is empty.
void FindBar::Show(unsigned total, unsigned current) {
  std::string text;
  if (!entry_.get_text().empty()) {
    text = total == 0     ? "一致なし"
           : current == 0 ? std::to_string(total) + " 件"
                          : std::to_string(current) + " / " + std::to_string(total);
  }
  count_->set_text(text);
  if (total == 0 && !text.empty()) {
    entry_.add_css_class("error");
  } else {
    entry_.remove_css_class("error");
  }
  // The box carries the count too, for a screen reader in the box.
  gtk_accessible_update_property(GTK_ACCESSIBLE(entry_.gobj()), GTK_ACCESSIBLE_PROPERTY_DESCRIPTION,
                                 text.c_str(), -1);
}

}  // namespace mirune
