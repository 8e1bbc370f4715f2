// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/radio_part.h"

#include <pangomm/attrlist.h>

#include <string>

#include "common/utf.h"
#include "core/accessible.h"
#include "core/commands.h"
#include "core/layout.h"
#include "core/style_sheet.h"

namespace mirune {

namespace {

void SetUpButton(Gtk::Button& b, const std::string& name, const std::u16string& caption,
                 bool small = false) {
  b.set_label(ToUtf8(caption));
  b.set_name(name);
  if (small) {
    b.add_css_class("mirune-radio-small");
    if (auto* label = dynamic_cast<Gtk::Label*>(b.get_child())) {
      label->set_ellipsize(Pango::EllipsizeMode::END);
    }
  }
}

void SetUpFrame(Gtk::Frame& f, const std::string& name, const std::u16string& caption) {
  f.set_label(ToUtf8(caption));
  f.set_name(name);
  f.add_css_class("mirune-radio-face");
}

// The corner lies under the band between the panes, beside the lower pane.
// Its rows, in twips.
constexpr int kInnerLeft = 12090;
constexpr int kInnerWidth = 2475;
constexpr int kTopButton = 8310;
constexpr int kRowTop = 8625;
constexpr int kRowStep = 345;
constexpr int kButtonHeight = 270;
constexpr int kLeftDigit = 12090, kLeftLabel = 12420, kLeftLabelWidth = 840;
constexpr int kRightDigit = 13320, kRightLabel = 13650, kRightLabelWidth = 915;
constexpr int kDigitWidth = 300;

// The names' size at 96 DPI (style.css: label.mirune-radio-name).
constexpr int kUsualNamePx = 9;

// The size (px at 96 DPI) at which a programme name fits one line `width_px` wide:
// the names' usual 9 px, smaller for a long name, never under 7 px (a name
// too long even then wraps). Full-width characters are one em wide, others
// about 0.6 em.
int NameFontPx(const std::u16string& name, int width_px) {
  double ems = 0;
  for (char16_t c : name) ems += (c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F)) ? 0.6 : 1.0;
  constexpr int kUsual = kUsualNamePx, kSmallest = 7;
  if (ems <= 0) return kUsual;
  const int fits = static_cast<int>(width_px / ems);
  return fits >= kUsual ? kUsual : (fits < kSmallest ? kSmallest : fits);
}

// The label beside each numbered button.
const char* LabelName(int digit) {
  static constexpr const char* kNames[10] = {"Label21", "Label8",  "Label9",  "Label10", "Label11",
                                             "",        "Label13", "Label14", "Label15", "Label16"};
  return kNames[digit];
}

}  // namespace

void RadioPart::Build(Gtk::Fixed& fixed) {
  UseStyleSheet();
  BuildCorner(fixed);
  BuildPanel(fixed);
  Connect();
}

void RadioPart::BuildCorner(Gtk::Fixed& fixed) {
  const Addresses& a = ctx_.addresses;
  Shape9.set_name("Shape9");
  Place(fixed, Shape9, 12000, 7815, 2655, 2865);
  Label5.set_text("ﾗｼﾞｵを聴きながらＢＢＳ");
  Label5.set_name("Label5");
  Label5.add_css_class("mirune-radio-small");
  Place(fixed, Label5, 12060, 7818, 2535, 195);
  SetUpFrame(Frame3, "Frame3", u"インターネットラジオ「ぬくらぼ」");
  Frame3.add_css_class("mirune-radio-small");
  if (Gtk::Widget* caption = Frame3.get_label_widget()) {
    if (auto* label = dynamic_cast<Gtk::Label*>(caption)) {
      label->set_ellipsize(Pango::EllipsizeMode::END);
    }
  }
  Frame3.set_can_target(false);  // the buttons lie over it, not in it
  Place(fixed, Frame3, 12030, 8025, 2595, 2640);

  SetUpButton(cmdNRadio, "cmdNRadio", u"トップページ", true);
  Place(fixed, cmdNRadio, kInnerLeft, kTopButton, kInnerWidth, kButtonHeight);

  // Rows 0-3: "1"-"4" on the left, "6"-"9" on the right; row 4: the
  // programme site on the left, "0" on the right.
  auto place_digit = [&](int digit, int row, bool right) {
    int top = kRowTop + row * kRowStep;
    SetUpButton(cmdRadio[digit], "cmdRadio" + std::to_string(digit),
                std::u16string(1, static_cast<char16_t>(u'0' + digit)), true);
    Place(fixed, cmdRadio[digit], right ? kRightDigit : kLeftDigit, top, kDigitWidth,
          kButtonHeight);
    Gtk::Label& label = radioLabels[digit];
    label.set_text(ToUtf8(a.ProgrammeNames[digit]));
    label.set_name(LabelName(digit));
    label.add_css_class("mirune-radio-name");
    label.set_xalign(0);
    label.set_wrap(true);
    label.set_wrap_mode(Pango::WrapMode::WORD_CHAR);
    label.set_lines(2);
    label.set_ellipsize(Pango::EllipsizeMode::END);
    label.set_tooltip_text(label.get_text());
    // The button is named by its programme, not by its digit alone.
    SetLabelledBy(cmdRadio[digit], label);
    // A long name takes a smaller size rather than breaking mid-word: a
    // share of the style sheet's size, worked out at 96 DPI, where that size
    // is the usual 9 px; the share holds at any DPI, since the name's place
    // and its font grow together.
    Pango::AttrList size;
    auto attr = Pango::Attribute::create_attr_scale(
        NameFontPx(a.ProgrammeNames[digit], TwipsToPx(right ? kRightLabelWidth : kLeftLabelWidth)) /
        static_cast<double>(kUsualNamePx));
    size.insert(attr);
    label.set_attributes(size);
    Place(fixed, label, right ? kRightLabel : kLeftLabel, top - 37,
          right ? kRightLabelWidth : kLeftLabelWidth, kRowStep);
  };
  for (int row = 0; row < 4; ++row) {
    place_digit(1 + row, row, false);
    place_digit(6 + row, row, true);
  }
  const int fifth = kRowTop + 4 * kRowStep;
  SetUpButton(cmdRadioPakko, "cmdRadioPakko", a.ProgrammeNames[0], true);
  Place(fixed, cmdRadioPakko, kLeftDigit, fifth, 1170, kButtonHeight);
  place_digit(0, 4, true);

  SetUpButton(cmdRadioOther, "cmdRadioOther", u"その他の局", true);
  Place(fixed, cmdRadioOther, kInnerLeft, fifth + kRowStep, kInnerWidth, kButtonHeight);
}

void RadioPart::BuildPanel(Gtk::Fixed& fixed) {
  const Addresses& a = ctx_.addresses;
  SetUpFrame(frmRadio, "frmRadio", u"Rinkaro はインターネットラジオ番組を聴きながらお楽しみ下さい");
  frmRadio.set_child(panelLayout);
  SetUpFrame(Frame1, "Frame1", a.OtherProgrammeName);
  Frame1.set_child(frame1Layout);
  Place(panelLayout, Frame1, 240, 120, 5400, 1455);
  SetUpFrame(Frame2, "Frame2", a.HostName);
  Frame2.set_child(frame2Layout);
  Place(panelLayout, Frame2, 6000, 120, 5400, 1455);

  SetUpButton(cmdRadioRN1, "cmdRadioRN1", u"トップページ");
  Place(frame1Layout, cmdRadioRN1, 240, 240, 2295, 495);
  SetUpButton(cmdRadioRN2, "cmdRadioRN2", u"番組を聴く");
  Place(frame1Layout, cmdRadioRN2, 2775, 240, 2295, 495);
  SetUpButton(cmdRadioLumo1, "cmdRadioLumo1", u"トップページ");
  Place(frame2Layout, cmdRadioLumo1, 240, 240, 2295, 495);
  SetUpButton(cmdRadioLumo2, "cmdRadioLumo2", a.HostProgrammeTitle);
  Place(frame2Layout, cmdRadioLumo2, 2775, 240, 2295, 495);

  SetUpButton(cmdradioClose, "cmdradioClose", u"閉じる");
  Place(panelLayout, cmdradioClose, 4920, 1740, 1935, 405);

  // Exactly the lower pane's rectangle; hidden until "その他の局".
  Place(fixed, frmRadio, 120, 7800, 11775, 2895);
  frmRadio.set_visible(false);
}

void RadioPart::Connect() {
  MainControls& c = ctx_.controls;
  BindCommand(c, cmdNRadio, "radio-station", [this] { cmdNRadio_Click(); });
  for (int d = 0; d < 10; ++d) {
    const std::string action = "radio-" + std::to_string(d);
    if (d != 5) BindCommand(c, cmdRadio[d], action.c_str(), [this, d] { cmdRadio_Click(d); });
  }
  BindCommand(c, cmdRadioPakko, "radio-programme-site", [this] { cmdRadioPakko_Click(); });
  BindCommand(c, cmdRadioOther, "radio-other", [this] { cmdRadioOther_Click(); });
  BindCommand(c, cmdRadioRN1, "radio-other-top", [this] { cmdRadioRN1_Click(); });
  BindCommand(c, cmdRadioRN2, "radio-other-programme", [this] { cmdRadioRN2_Click(); });
  BindCommand(c, cmdRadioLumo1, "radio-host-top", [this] { cmdRadioLumo1_Click(); });
  BindCommand(c, cmdRadioLumo2, "radio-host-programme", [this] { cmdRadioLumo2_Click(); });
  BindCommand(c, cmdradioClose, "radio-close", [this] { cmdradioClose_Click(); });
}

void RadioPart::cmdNRadio_Click() { ctx_.controls.WB1->Navigate(ctx_.addresses.RadioBaseUrl); }

void RadioPart::cmdRadio_Click(int digit) {
  ctx_.controls.WBtmp->Navigate(ctx_.addresses.StationPlaylistUrl[digit]);
}

void RadioPart::cmdRadioPakko_Click() {
  ctx_.controls.WB1->Navigate(ctx_.addresses.ProgrammeSiteUrl);
}

void RadioPart::cmdRadioOther_Click() { frmRadio.set_visible(true); }

void RadioPart::cmdRadioRN1_Click() {
  ctx_.state.status = PageOrigin::kRolling;
  ctx_.controls.WB1->Navigate(ctx_.addresses.OtherStationTopUrl);
}

void RadioPart::cmdRadioRN2_Click() {
  ctx_.state.status = PageOrigin::kRolling;
  ctx_.controls.WB2->Navigate(ctx_.addresses.OtherProgrammeUrl);
}

void RadioPart::cmdRadioLumo1_Click() { ctx_.controls.WB1->Navigate(ctx_.addresses.HostTopUrl); }

void RadioPart::cmdRadioLumo2_Click() {
  ctx_.controls.WBtmp->Navigate(ctx_.addresses.HostPlaylistUrl);
}

void RadioPart::cmdradioClose_Click() { frmRadio.set_visible(false); }

}  // namespace mirune
