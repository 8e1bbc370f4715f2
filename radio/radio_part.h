// SPDX-License-Identifier: GPL-3.0-or-later
// The radio corner at the bottom right of the main window and the
// other-stations panel frmRadio, which covers the lower pane when shown.
// Web pages open in the panes; stream playlists go to the hidden pane WBtmp,
// which hands them to the desktop's player.
#pragma once

#include <gtkmm/button.h>
#include <gtkmm/fixed.h>
#include <gtkmm/frame.h>
#include <gtkmm/label.h>

#include <array>

#include "core/color_box.h"
#include "core/main_state.h"

namespace mirune {

class RadioPart {
 public:
  explicit RadioPart(PartContext ctx) : ctx_(ctx) {}
  // Builds this part's controls into the main window's fixed layout. The
  // panel is added last so that it lies over the lower pane.
  void Build(Gtk::Fixed& fixed);

  void cmdNRadio_Click();
  // The numbered buttons cmdRadio0 … cmdRadio9 (there is no 5).
  void cmdRadio_Click(int digit);
  void cmdRadioPakko_Click();
  void cmdRadioOther_Click();
  void cmdRadioRN1_Click();
  void cmdRadioRN2_Click();
  void cmdRadioLumo1_Click();
  void cmdRadioLumo2_Click();
  void cmdradioClose_Click();

  bool PanelVisible() const { return frmRadio.get_visible(); }

 private:
  void BuildCorner(Gtk::Fixed& fixed);
  void BuildPanel(Gtk::Fixed& fixed);
  void Connect();

  PartContext ctx_;

  // Radio corner.
  ColorBox Shape9{Rgb{192, 192, 192}};
  Gtk::Label Label5;
  Gtk::Frame Frame3;
  Gtk::Button cmdNRadio, cmdRadioPakko, cmdRadioOther;
  std::array<Gtk::Button, 10> cmdRadio;    // by digit; 5 unused
  std::array<Gtk::Label, 10> radioLabels;  // Label8-11, Label13-16, Label21

  // Other-stations panel.
  Gtk::Frame frmRadio, Frame1, Frame2;
  Gtk::Fixed panelLayout, frame1Layout, frame2Layout;
  Gtk::Button cmdRadioRN1, cmdRadioRN2, cmdRadioLumo1, cmdRadioLumo2, cmdradioClose;
};

}  // namespace mirune
