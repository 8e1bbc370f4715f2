#include "radio/radio_part.h"

#include <gtkmm/cssprovider.h>
#include <gtkmm/stylecontext.h>

#include <string>

#include "app/components/layout.h"
#include "common/utf.h"

namespace mirune {

namespace {

constexpr char kCss[] =
    "frame.mirune-radio-face { background-color: rgb(224, 224, 224); }"
    "frame.mirune-radio-small > label { font-size: 9px; }"
    "label.mirune-radio-small, button.mirune-radio-small label { font-size: 10px; }"
    "button.mirune-radio-small { padding: 0 2px; min-height: 0; }";

void InstallStyle() {
  auto css = Gtk::CssProvider::create();
  css->load_from_data(kCss);
  Gtk::StyleContext::add_provider_for_display(Gdk::Display::get_default(), css,
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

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

// The corner's rows, in twips.
constexpr int kInnerLeft = 12150;
constexpr int kInnerWidth = 2355;
constexpr int kRowTop = 7020;
constexpr int kRowStep = 540;
constexpr int kButtonHeight = 375;
constexpr int kLeftDigit = 12150, kLeftLabel = 12525, kLeftLabelWidth = 735;
constexpr int kRightDigit = 13335, kRightLabel = 13710, kRightLabelWidth = 795;
constexpr int kDigitWidth = 345;

// The label beside each numbered button.
const char* LabelName(int digit) {
  static constexpr const char* kNames[10] = {"Label21", "Label8",  "Label9",  "Label10", "Label11",
                                             "",        "Label13", "Label14", "Label15", "Label16"};
  return kNames[digit];
}

}  // namespace

void RadioPart::Build(Gtk::Fixed& fixed) {
  InstallStyle();
  BuildCorner(fixed);
  BuildPanel(fixed);
  Connect();
}

void RadioPart::BuildCorner(Gtk::Fixed& fixed) {
  const Addresses& a = ctx_.addresses;
  Shape9.set_name("Shape9");
  Place(fixed, Shape9, 12000, 5880, 2655, 4800);
  Label5.set_text("ﾗｼﾞｵを聴きながらＢＢＳ");
  Label5.set_name("Label5");
  Place(fixed, Label5, 12060, 5925, 2535, 255);
  SetUpFrame(Frame3, "Frame3", u"インターネットラジオ「ぬくらぼ」");
  Frame3.add_css_class("mirune-radio-small");
  if (Gtk::Widget* caption = Frame3.get_label_widget()) {
    if (auto* label = dynamic_cast<Gtk::Label*>(caption)) {
      label->set_ellipsize(Pango::EllipsizeMode::END);
    }
  }
  Frame3.set_can_target(false);  // the buttons lie over it, not in it
  Place(fixed, Frame3, 12030, 6210, 2595, 4410);

  SetUpButton(cmdNRadio, "cmdNRadio", u"トップページ");
  Place(fixed, cmdNRadio, kInnerLeft, 6540, kInnerWidth, kButtonHeight);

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
    label.add_css_class("mirune-radio-small");
    label.set_xalign(0);
    label.set_wrap(true);
    label.set_wrap_mode(Pango::WrapMode::WORD_CHAR);
    Place(fixed, label, right ? kRightLabel : kLeftLabel, top,
          right ? kRightLabelWidth : kLeftLabelWidth, kButtonHeight);
  };
  for (int row = 0; row < 4; ++row) {
    place_digit(1 + row, row, false);
    place_digit(6 + row, row, true);
  }
  const int fifth = kRowTop + 4 * kRowStep;
  SetUpButton(cmdRadioPakko, "cmdRadioPakko", a.ProgrammeNames[0], true);
  Place(fixed, cmdRadioPakko, kLeftDigit, fifth, 1110, kButtonHeight);
  place_digit(0, 4, true);

  SetUpButton(cmdRadioOther, "cmdRadioOther", u"その他の局");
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
  cmdNRadio.signal_clicked().connect([this] { cmdNRadio_Click(); });
  for (int d = 0; d < 10; ++d) {
    if (d != 5) cmdRadio[d].signal_clicked().connect([this, d] { cmdRadio_Click(d); });
  }
  cmdRadioPakko.signal_clicked().connect([this] { cmdRadioPakko_Click(); });
  cmdRadioOther.signal_clicked().connect([this] { cmdRadioOther_Click(); });
  cmdRadioRN1.signal_clicked().connect([this] { cmdRadioRN1_Click(); });
  cmdRadioRN2.signal_clicked().connect([this] { cmdRadioRN2_Click(); });
  cmdRadioLumo1.signal_clicked().connect([this] { cmdRadioLumo1_Click(); });
  cmdRadioLumo2.signal_clicked().connect([this] { cmdRadioLumo2_Click(); });
  cmdradioClose.signal_clicked().connect([this] { cmdradioClose_Click(); });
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
  ctx_.state.status = u"rolling";
  ctx_.controls.WB1->Navigate(ctx_.addresses.OtherStationTopUrl);
}

void RadioPart::cmdRadioRN2_Click() {
  ctx_.state.status = u"rolling";
  ctx_.controls.WB2->Navigate(ctx_.addresses.OtherProgrammeUrl);
}

void RadioPart::cmdRadioLumo1_Click() { ctx_.controls.WB1->Navigate(ctx_.addresses.HostTopUrl); }

void RadioPart::cmdRadioLumo2_Click() {
  ctx_.controls.WBtmp->Navigate(ctx_.addresses.HostPlaylistUrl);
}

void RadioPart::cmdradioClose_Click() { frmRadio.set_visible(false); }

}  // namespace mirune
