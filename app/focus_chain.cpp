/*
 * Drives the main window's Tab and F6 keys. A capture-phase key controller on the window handles
 * only unmodified Tab and Shift+Tab, and only while the focus is outside every pane. Controls
 * rebuilds the list on each call by walking the tree under the root, skipping the panes, and
 * sorting the focusable controls into rows. CyclePanes steps through the panes plus one stop for
 * the controls. last_control_ ties the two together: Tab records it, and F6 returns to it.
 */
#include "app/focus_chain.h"

#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/entry.h>
#include <gtkmm/eventcontrollerkey.h>
#include <gtkmm/passwordentry.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace mirune {
namespace {

// Controls whose tops differ by less than this (in pixels) read as one row.
constexpr double kRowSlack = 8;

// Only these kinds count as controls; the walk stops at one and never lists widgets inside it.
bool IsControl(Gtk::Widget& w) {
  return dynamic_cast<Gtk::Button*>(&w) || dynamic_cast<Gtk::CheckButton*>(&w) ||
         dynamic_cast<Gtk::Entry*>(&w) || dynamic_cast<Gtk::PasswordEntry*>(&w);
}

// True when w is the ancestor itself or lies anywhere under it; a null w gives false.
bool IsWithin(const Gtk::Widget* w, const Gtk::Widget* ancestor) {
  for (; w; w = w->get_parent()) {
    if (w == ancestor) return true;
  }
  return false;
}

}  // namespace

FocusChain::FocusChain(Gtk::Window& window, Gtk::Widget& root, std::vector<Gtk::Widget*> panes)
    : window_(window), root_(root), panes_(std::move(panes)) {
  auto keys = Gtk::EventControllerKey::create();
  keys->set_name("focus-chain-keys");
  // Capture phase lets the window see Tab before the focused widget can use it.
  keys->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
  keys->signal_key_pressed().connect(
      [this](guint keyval, guint, Gdk::ModifierType state) { return OnKey(keyval, state); }, false);
  window_.add_controller(keys);
}

std::vector<Gtk::Widget*> FocusChain::Controls() const {
  struct Placed {
    Gtk::Widget* widget;
    double x, y;
  };
  std::vector<Placed> found;
  std::function<void(Gtk::Widget&)> walk = [&](Gtk::Widget& w) {
    if (!w.get_visible()) return;
    if (std::find(panes_.begin(), panes_.end(), &w) != panes_.end()) return;
    if (IsControl(w)) {
      graphene_rect_t bounds;
      if (w.is_sensitive() && w.get_can_focus() &&
          gtk_widget_compute_bounds(w.gobj(), root_.gobj(), &bounds)) {
        found.push_back({&w, bounds.origin.x, bounds.origin.y});
      }
      return;
    }
    for (Gtk::Widget* c = w.get_first_child(); c; c = c->get_next_sibling()) walk(*c);
  };
  walk(root_);
  // Rows from the top; a control joins the row of the topmost control less
  // than kRowSlack above it.
  std::stable_sort(found.begin(), found.end(),
                   [](const Placed& a, const Placed& b) { return a.y < b.y; });
  double row_top = -1e9;
  std::vector<std::pair<double, Placed>> rows;
  for (const Placed& p : found) {
    // A row is measured from its first top, not from the previous control: with tops 0, 5 and 9
    // and a slack of 8, the 5 joins row 0 but the 9 starts a new row.
    if (p.y - row_top >= kRowSlack) row_top = p.y;
    rows.emplace_back(row_top, p);
  }
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first : a.second.x < b.second.x;
  });
  std::vector<Gtk::Widget*> out;
  for (const auto& r : rows) out.push_back(r.second.widget);
  return out;
}

Gtk::Widget* FocusChain::FocusedControl(const std::vector<Gtk::Widget*>& controls) const {
  const Gtk::Widget* focus = window_.get_focus();
  for (Gtk::Widget* c : controls) {
    if (IsWithin(focus, c)) return c;
  }
  return nullptr;
}

int FocusChain::FocusedPane() const {
  const Gtk::Widget* focus = window_.get_focus();
  for (std::size_t i = 0; i < panes_.size(); ++i) {
    if (IsWithin(focus, panes_[i])) return static_cast<int>(i);
  }
  return -1;
}

bool FocusChain::MoveInControls(bool forward) {
  const std::vector<Gtk::Widget*> controls = Controls();
  if (controls.empty()) return false;
  const auto n = static_cast<int>(controls.size());
  Gtk::Widget* now = FocusedControl(controls);
  // With no focused control, -1 makes the first forward step land on index 0, and n makes the
  // first backward step land on n-1.
  int at =
      now ? static_cast<int>(std::find(controls.begin(), controls.end(), now) - controls.begin())
          : (forward ? -1 : n);
  for (int step = 1; step <= n; ++step) {
    // Adding n before the second modulo keeps a negative index in range: at 0 going back with n =
    // 5, (-1 % 5 + 5) % 5 = 4.
    Gtk::Widget* next = controls[((at + (forward ? step : -step)) % n + n) % n];
    // A control that refuses the focus is skipped; after n refusals the key is left unhandled.
    if (next->grab_focus()) {
      last_control_ = next;
      return true;
    }
  }
  return false;
}

void FocusChain::FocusFirst() {
  const std::vector<Gtk::Widget*> controls = Controls();
  for (Gtk::Widget* c : controls) {
    if (c->grab_focus()) {
      last_control_ = c;
      return;
    }
  }
}

void FocusChain::CyclePanes(bool forward) {
  // Stops: the panes in order, then the controls (index panes_.size()).
  const int stops = static_cast<int>(panes_.size()) + 1;
  int at = FocusedPane();
  // A focus outside every pane counts as the controls' stop, so forward F6 reaches the first pane.
  if (at < 0) at = stops - 1;
  for (int step = 1; step <= stops; ++step) {
    const int next = ((at + (forward ? step : -step)) % stops + stops) % stops;
    if (next == stops - 1) {
      const std::vector<Gtk::Widget*> controls = Controls();
      // last_control_ is used only while it is still listed, since it may have been hidden or made
      // insensitive since.
      Gtk::Widget* back_to =
          std::find(controls.begin(), controls.end(), last_control_) != controls.end()
              ? last_control_
              : nullptr;
      if (back_to && back_to->grab_focus()) return;
      FocusFirst();
      return;
    }
    Gtk::Widget* pane = panes_[next];
    // A pane that is not drawable or sensitive (a hidden lower pane) is passed over.
    if (pane && pane->is_drawable() && pane->is_sensitive() && pane->grab_focus()) return;
  }
}

bool FocusChain::OnKey(guint keyval, Gdk::ModifierType state) {
  const bool tab =
      keyval == GDK_KEY_Tab || keyval == GDK_KEY_ISO_Left_Tab || keyval == GDK_KEY_KP_Tab;
  if (!tab) return false;
  const auto mods = state & (Gdk::ModifierType::CONTROL_MASK | Gdk::ModifierType::ALT_MASK);
  // Tab with Ctrl or Alt is left to other handlers.
  if (mods != Gdk::ModifierType(0)) return false;
  // A pane keeps Tab for its links; F6 leaves it.
  if (FocusedPane() >= 0) return false;
  // ISO_Left_Tab counts as backward even when Shift is absent from the state.
  const bool forward = keyval != GDK_KEY_ISO_Left_Tab &&
                       (state & Gdk::ModifierType::SHIFT_MASK) != Gdk::ModifierType::SHIFT_MASK;
  // The current control is recorded before moving, so F6 can come back to where Tab last was.
  if (Gtk::Widget* focus = FocusedControl(Controls())) last_control_ = focus;
  return MoveInControls(forward);
}

}  // namespace mirune
