// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/zoom_commands.h"

#include <utility>

#include "core/state_file.h"
#include "core/zoom_levels.h"
#include "platform/pane_zoom.h"

namespace mirune {

// A pane that is not a web pane is kept as null, so Target and Step treat it as absent.
ZoomCommands::ZoomCommands(Gtk::Window& window, Gtk::Widget* main_pane, Gtk::Widget* lower_pane,
                           std::string data_dir)
    : window_(window),
      main_pane_(IsWebPane(main_pane) ? main_pane : nullptr),
      lower_pane_(IsWebPane(lower_pane) ? lower_pane : nullptr),
      data_dir_(std::move(data_dir)) {
  for (Gtk::Widget* pane : {main_pane_, lower_pane_}) {
    if (pane) {
      // Ctrl+wheel steps the pane under the wheel, not Target(); each controller is paired with
      // its pane so the destructor can remove it.
      wheels_.emplace_back(pane,
                           ZoomOnControlWheel(*pane, [this, pane](int step) { Step(pane, step); }));
    }
  }
  if (main_pane_) {
    if (auto level = ReadMainPaneZoom(data_dir_)) {
      // A stored level is snapped to the nearest table level before use.
      SetPaneZoomLevel(*main_pane_, NearestZoomLevel(*level));
    }
  }
}

// The wheel lambdas capture this, so their controllers are removed before this object goes.
ZoomCommands::~ZoomCommands() {
  for (auto& [pane, wheel] : wheels_) pane->remove_controller(wheel);
}

void ZoomCommands::ZoomReset() {
  if (Gtk::Widget* pane = Target()) Set(*pane, kDefaultZoom);
}

Gtk::Widget* ZoomCommands::Target() {
  Gtk::Widget* focus = window_.get_focus();
  // Focus inside the lower pane or any descendant picks it; no focus or focus elsewhere picks the
  // main pane.
  if (lower_pane_ && focus && (focus == lower_pane_ || focus->is_ancestor(*lower_pane_))) {
    return lower_pane_;
  }
  return main_pane_;
}

void ZoomCommands::Step(Gtk::Widget* pane, int direction) {
  if (!pane) return;
  const double level = PaneZoomLevel(*pane);
  Set(*pane, direction > 0 ? ZoomInStep(level) : ZoomOutStep(level));
}

void ZoomCommands::Set(Gtk::Widget& pane, double level) {
  // An unchanged level returns early, so Ctrl+0 at the default writes no state file.
  if (level == PaneZoomLevel(pane)) return;
  SetPaneZoomLevel(pane, level);
  // Only the main pane's level is remembered; a failed write is logged.
  if (&pane == main_pane_) WriteMainPaneZoom(data_dir_, level);
}

}  // namespace mirune
