// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's own controls and shared controls, at their places in
// twips (15 to the pixel at 96 DPI).
#include "app/main_window.h"
#include "core/layout.h"
#include "core/style_sheet.h"

namespace mirune {
namespace {

// Fill of the Shape12 band between the two panes.
constexpr Rgb kBandColour{176, 196, 222};

// A button bound to its command by action name ("win.back", "app.end").
void Button(Gtk::Fixed& fixed, Gtk::Button& b, const char* name, const char* caption, int left,
            int top, int width, int height, const char* action) {
  // Each button shows its caption and carries its control name, which the window's name lookups
  // match.
  b.set_label(caption);
  b.set_name(name);
  // A click leaves keyboard focus where it was, for example in a pane.
  b.set_focus_on_click(false);
  // Clicking activates the named action rather than calling a handler directly, so the button and
  // the keys share one command.
  b.set_action_name(action);
  // Positions are in twips: a width of 855 is 57 pixels at 96 DPI (855 / 15).
  Place(fixed, b, left, top, width, height);
}

void Box(Gtk::Fixed& fixed, Gtk::Entry& e, const char* name, int left, int top, int width,
         int height, bool shown = true) {
  e.set_name(name);
  // A hidden box still gets its name and place, so it can be shown later without being laid out
  // again.
  e.set_visible(shown);
  Place(fixed, e, left, top, width, height);
}

void Caption(Gtk::Fixed& fixed, Gtk::Label& l, const char* name, const char* text, int left,
             int top, int width, int height, bool shown = true) {
  l.set_text(text);
  l.set_name(name);
  // Captions are left-aligned inside their placed width.
  l.set_xalign(0);
  l.set_visible(shown);
  Place(fixed, l, left, top, width, height);
}

}  // namespace

void MainWindow::BuildControls() {
  UseStyleSheet();
  add_css_class("mirune-main");
  // The status bar comes after the frame in the vertical box, so it sits under the fixed client
  // area.
  set_child(outer_);
  outer_.append(frame_);
  outer_.append(statusbar_);
  statusbar_.set_name("statusbar");
  frame_.set_child(fixed_);
  Gtk::Fixed& f = fixed_;

  // The band between the panes lies under everything else.
  Shape12_.set_fill(kBandColour);
  Shape12_.set_name("Shape12");
  // The band is placed first so later children of the Fixed draw over it. It spans 7320 to 7815
  // twips, overlapping WB1's bottom edge (360 + 6975 = 7335) and WB2's top (7800) by 15 twips, one
  // pixel, each.
  Place(f, Shape12_, 0, 7320, 14745, 495);

  // Top row.
  Button(f, commandBack_, "commandBack", "戻る", 120, 0, 855, 375, "win.back");
  Button(f, commandForward_, "commandForward", "進む", 960, 0, 855, 375, "win.forward");
  Button(f, commandUpdate_, "commandUpdate", "更新", 1920, 0, 855, 375, "win.update");
  rooms_.Build(f);

  // The panes (WBtmp is never shown and has no place).
  if (Gtk::Widget* w = WB1_->widget()) Place(f, *w, 120, 360, 11775, 6975);
  if (Gtk::Widget* w = WB2_->widget()) Place(f, *w, 120, 7800, 11775, 2895);
  find_bar_.Build(f, WB1_->widget());
  // The zoom commands are made only after the panes exist and are placed.
  zoom_ = std::make_unique<ZoomCommands>(*this, WB1_->widget(), WB2_->widget(), folders_.data_dir);

  // The band: title box and progress bar, thread-number box, read state.
  ProgressBar1_.set_name("ProgressBar1");
  Place(f, ProgressBar1_, 3840, 7560, 6255, 255);
  // The title box is read-only for the user; only the code fills it.
  textURL_.set_editable(false);
  // The box shares the bar's left edge and width. Placed later, it lies over the bar where they
  // overlap (7560 to 7630).
  Box(f, textURL_, "textURL", 3840, 7360, 6255, 270);
  Box(f, textMSGNo_, "textMSGNo", 10110, 7335, 810, 240);
  Box(f, txtAllComment_, "txtAllComment", 12000, 7335, 525, 240);
  Caption(f, Label1_, "Label1", "のｺﾒﾝﾄがあります", 12555, 7335, 2100, 240);
  Box(f, txtLastCommentNo_, "txtLastCommentNo", 12000, 7575, 525, 240);
  Caption(f, Label22_, "Label22", "まで既読です", 12555, 7575, 2100, 240);
  Label1_.add_css_class("band");
  Label22_.add_css_class("band");

  // Right-hand column.
  Button(f, commandHowtouse_, "commandHowtouse", "使い方", 12000, 0, 1335, 345, "win.howto");
  Button(f, commandEnd_, "commandEnd", "終了", 13320, 0, 1335, 345, EndAction());
  Button(f, commandCT_, "commandCT", "Rinkaro", 12000, 1320, 1335, 345, "win.bbs-top");
  // The captions and boxes placed with false stay hidden but remain reachable through controls_.
  Caption(f, Label3_, "Label3", "para0", 12000, 3720, 600, 240, false);
  Box(f, Text5_, "Text5", 12600, 3720, 2055, 270, false);
  Caption(f, Label4_, "Label4", "更新チェック", 12000, 4020, 2655, 240, false);
  Box(f, Text6_, "Text6", 12000, 4260, 2655, 270, false);
  Box(f, Text7_, "Text7", 13320, 3720, 1335, 270, false);
  Box(f, Text8_, "Text8", 13320, 4020, 1335, 270, false);
  Box(f, txtTmp_, "txtTmp", 12000, 4440, 2655, 270, false);
  Button(f, commandSearch_, "commandSearch", "検索", 12000, 4680, 1335, 375, "win.search");
  Button(f, commandStop_, "commandStop", "読込中止", 13320, 4680, 1335, 375, "win.stop");
  textIP_.set_text("IP address");
  Box(f, textIP_, "textIP", 12000, 5160, 2655, 270);
  Button(f, commandChat2_, "commandChat2", "使い方", 13320, 5400, 1335, 375, "win.chat-howto");

  // The parts reach the band and column controls through these eleven pointers into the window's
  // members, so the pointers are valid for the window's lifetime. Labels and buttons are not among
  // them.
  controls_.textURL = &textURL_;
  controls_.ProgressBar1 = &ProgressBar1_;
  controls_.textMSGNo = &textMSGNo_;
  controls_.txtAllComment = &txtAllComment_;
  controls_.txtLastCommentNo = &txtLastCommentNo_;
  controls_.textIP = &textIP_;
  controls_.Text5 = &Text5_;
  controls_.Text6 = &Text6_;
  controls_.Text7 = &Text7_;
  controls_.Text8 = &Text8_;
  controls_.txtTmp = &txtTmp_;
}

}  // namespace mirune
