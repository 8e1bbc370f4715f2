// SPDX-License-Identifier: GPL-3.0-or-later
// A window's keyboard walk. Tab and Shift+Tab walk the window's controls in
// reading order (rows from the top, each from the left; or in an order
// given) and wrap; a web pane keeps Tab for its own links. F6 and Shift+F6
// cycle the main pane, the lower pane (when shown) and the controls, as
// browsers do.
#pragma once

#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/entry.h>
#include <gtkmm/eventcontrollerkey.h>
#include <gtkmm/passwordentry.h>
#include <gtkmm/widget.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace mirune {

class FocusChain {
 public:
  // `root` holds the controls; `panes` are the web panes' widgets in cycle
  // order (main pane first), never walked by Tab.
  // `order`, when given, is the controls' order instead of reading order.
  FocusChain(Gtk::Window& window, Gtk::Widget& root, std::vector<Gtk::Widget*> panes,
             std::vector<Gtk::Widget*> order = {});

  // The controls that take the focus now (shown, sensitive), in reading
  // order.
  std::vector<Gtk::Widget*> Controls() const;
  // Moves to the next (previous) control, wrapping; false when there is
  // none.
  bool MoveInControls(bool forward);
  // F6 / Shift+F6.
  void CyclePanes(bool forward);
  // Focuses the first control.
  void FocusFirst();

 private:
  bool OnKey(guint keyval, Gdk::ModifierType state);
  // The control holding the focus (the focus or one of its ancestors), or
  // nullptr.
  Gtk::Widget* FocusedControl(const std::vector<Gtk::Widget*>& controls) const;
  int FocusedPane() const;

  Gtk::Window& window_;
  Gtk::Widget& root_;
  std::vector<Gtk::Widget*> panes_;
  std::vector<Gtk::Widget*> order_;
  Gtk::Widget* last_control_ = nullptr;
};

namespace focus_chain_detail {

// Controls whose tops differ by less than this (in pixels) read as one row.
inline constexpr double kRowSlack = 8;

inline bool IsControl(Gtk::Widget& w) {
  return dynamic_cast<Gtk::Button*>(&w) || dynamic_cast<Gtk::CheckButton*>(&w) ||
         dynamic_cast<Gtk::Entry*>(&w) || dynamic_cast<Gtk::PasswordEntry*>(&w);
}

inline bool IsWithin(const Gtk::Widget* w, const Gtk::Widget* ancestor) {
  for (; w; w = w->get_parent()) {
    if (w == ancestor) return true;
  }
  return false;
}

}  // namespace focus_chain_detail

inline FocusChain::FocusChain(Gtk::Window& window, Gtk::Widget& root,
                              std::vector<Gtk::Widget*> panes, std::vector<Gtk::Widget*> order)
    : window_(window), root_(root), panes_(std::move(panes)), order_(std::move(order)) {
  auto keys = Gtk::EventControllerKey::create();
  keys->set_name("focus-chain-keys");
  keys->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
  keys->signal_key_pressed().connect(
      [this](guint keyval, guint, Gdk::ModifierType state) { return OnKey(keyval, state); }, false);
  window_.add_controller(keys);
}

inline std::vector<Gtk::Widget*> FocusChain::Controls() const {
  struct Placed {
    Gtk::Widget* widget;
    double x, y;
  };
  if (!order_.empty()) {
    std::vector<Gtk::Widget*> out;
    for (Gtk::Widget* w : order_) {
      if (w->is_drawable() && w->is_sensitive()) out.push_back(w);
    }
    return out;
  }
  std::vector<Placed> found;
  std::function<void(Gtk::Widget&)> walk = [&](Gtk::Widget& w) {
    if (!w.get_visible()) return;
    if (std::find(panes_.begin(), panes_.end(), &w) != panes_.end()) return;
    if (focus_chain_detail::IsControl(w)) {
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
    if (p.y - row_top >= focus_chain_detail::kRowSlack) row_top = p.y;
    rows.emplace_back(row_top, p);
  }
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first : a.second.x < b.second.x;
  });
  std::vector<Gtk::Widget*> out;
  for (const auto& r : rows) out.push_back(r.second.widget);
  return out;
}

inline Gtk::Widget* FocusChain::FocusedControl(const std::vector<Gtk::Widget*>& controls) const {
  const Gtk::Widget* focus = window_.get_focus();
  for (Gtk::Widget* c : controls) {
    if (focus_chain_detail::IsWithin(focus, c)) return c;
  }
  return nullptr;
}

inline int FocusChain::FocusedPane() const {
  const Gtk::Widget* focus = window_.get_focus();
  for (std::size_t i = 0; i < panes_.size(); ++i) {
    if (focus_chain_detail::IsWithin(focus, panes_[i])) return static_cast<int>(i);
  }
  return -1;
}

inline bool FocusChain::MoveInControls(bool forward) {
  const std::vector<Gtk::Widget*> controls = Controls();
  if (controls.empty()) return false;
  const auto n = static_cast<int>(controls.size());
  Gtk::Widget* now = FocusedControl(controls);
  int at =
      now ? static_cast<int>(std::find(controls.begin(), controls.end(), now) - controls.begin())
          : (forward ? -1 : n);
  for (int step = 1; step <= n; ++step) {
    Gtk::Widget* next = controls[((at + (forward ? step : -step)) % n + n) % n];
    if (next->grab_focus()) {
      last_control_ = next;
      return true;
    }
  }
  return false;
}

inline void FocusChain::FocusFirst() {
  const std::vector<Gtk::Widget*> controls = Controls();
  for (Gtk::Widget* c : controls) {
    if (c->grab_focus()) {
      last_control_ = c;
      return;
    }
  }
}

inline void FocusChain::CyclePanes(bool forward) {
  // Stops: the panes in order, then the controls (index panes_.size()).
  const int stops = static_cast<int>(panes_.size()) + 1;
  int at = FocusedPane();
  if (at < 0) at = stops - 1;
  for (int step = 1; step <= stops; ++step) {
    const int next = ((at + (forward ? step : -step)) % stops + stops) % stops;
    if (next == stops - 1) {
      const std::vector<Gtk::Widget*> controls = Controls();
      Gtk::Widget* back_to =
          std::find(controls.begin(), controls.end(), last_control_) != controls.end()
              ? last_control_
              : nullptr;
      if (back_to && back_to->grab_focus()) return;
      FocusFirst();
      return;
    }
    Gtk::Widget* pane = panes_[next];
    if (pane && pane->is_drawable() && pane->is_sensitive() && pane->grab_focus()) return;
  }
}

inline bool FocusChain::OnKey(guint keyval, Gdk::ModifierType state) {
  const bool tab =
      keyval == GDK_KEY_Tab || keyval == GDK_KEY_ISO_Left_Tab || keyval == GDK_KEY_KP_Tab;
  if (!tab) return false;
  const auto mods = state & (Gdk::ModifierType::CONTROL_MASK | Gdk::ModifierType::ALT_MASK);
  if (mods != Gdk::ModifierType(0)) return false;
  // A pane keeps Tab for its links; F6 leaves it.
  if (FocusedPane() >= 0) return false;
  const bool forward = keyval != GDK_KEY_ISO_Left_Tab &&
                       (state & Gdk::ModifierType::SHIFT_MASK) != Gdk::ModifierType::SHIFT_MASK;
  if (Gtk::Widget* focus = FocusedControl(Controls())) last_control_ = focus;
  return MoveInControls(forward);
}

}  // namespace mirune
