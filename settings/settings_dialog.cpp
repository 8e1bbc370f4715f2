// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings_dialog.h"

#include <giomm/simpleactiongroup.h>

#include <utility>

#include "common/app_dir.h"
#include "core/accels.h"
#include "core/accessible.h"
#include "core/gtk_text.h"
#include "core/layout.h"
#include "core/style_sheet.h"
#include "settings/settings_file.h"

namespace mirune {

namespace {

// Client area in twips.
constexpr int kWidth = 6720;
constexpr int kHeight = 3105;
// The frame's origin; the controls inside it are placed relative to it.
constexpr int kFrameLeft = 120;
constexpr int kFrameTop = 120;

void PlaceInFrame(Gtk::Fixed& fixed, Gtk::Widget& w, int left, int top, int width, int height) {
  Place(fixed, w, kFrameLeft + left, kFrameTop + top, width, height);
}

// The box each settings line is edited in, for the messages.
const char* FieldName(int line) {
  switch (line) {
    case 1:
      return "名前";
    case 2:
      return "削除PWD";
    case 3:
      return "アドレス";
    case 4:
      return "URL";
    default:
      return "前回のアクセス";
  }
}

}  // namespace

SettingsDialog::SettingsDialog(std::string app_dir, std::shared_ptr<PosterSettings> poster)
    : Path_Name_(std::move(app_dir)), poster_(std::move(poster)) {
  SetAccessibleRole(*this, GTK_ACCESSIBLE_ROLE_DIALOG);
  set_title("設定");
  set_name("formSettei");
  DefaultSizeInTwips(*this, kWidth, kHeight);
  set_resizable(false);
  // Closing only hides the window (which also takes it out of the
  // application); the next opening builds a new dialog.
  set_hide_on_close(true);
  BuildControls();
}

SettingsDialog::~SettingsDialog() = default;

void SettingsDialog::BuildControls() {
  UseStyleSheet();
  add_css_class("mirune-settei");
  set_child(layout_);
  SizeInTwips(layout_, kWidth, kHeight);

  Frame1_.set_label("書き込みに関する設定");
  Frame1_.set_name("Frame1");
  Place(layout_, Frame1_, kFrameLeft, kFrameTop, 6495, 1815);

  // Children of a fixed layout take the focus in the order they were
  // added: the save button first, then the other button, then the boxes
  // from top to bottom.
  cmdSetteiClose_.set_label("保存して閉じる");
  cmdSetteiClose_.set_name("cmdSetteiClose");
  Place(layout_, cmdSetteiClose_, 360, 2640, 1695, 375);
  Command1_.set_label("保存せずに閉じる");
  Command1_.set_name("Command1");
  Place(layout_, Command1_, 2520, 2640, 1695, 375);

  txtName_.set_name("txtName");
  PlaceInFrame(layout_, txtName_, 1080, 360, 2895, 270);
  txtPWD_.set_name("txtPWD");
  txtPWD_.set_show_peek_icon(false);  // the deletion password is not shown
  PlaceInFrame(layout_, txtPWD_, 1080, 720, 1335, 270);
  txtMail_.set_name("txtMail");
  PlaceInFrame(layout_, txtMail_, 1080, 1080, 5175, 270);
  txtURL_.set_name("txtURL");
  PlaceInFrame(layout_, txtURL_, 1080, 1440, 5175, 270);

  const struct {
    Gtk::Label& label;
    const char* name;
    const char* caption;
    int left, top, width, height;
  } labels[] = {
      {Label8_, "Label8", "名前", 240, 360, 360, 180},
      {Label9_, "Label9", "削除PWD", 120, 720, 1095, 255},
      {Label10_, "Label10", "アドレス", 120, 1080, 600, 180},
      {Label11_, "Label11", "URL", 120, 1440, 330, 180},
  };
  for (const auto& l : labels) {
    l.label.set_text(l.caption);
    l.label.set_name(l.name);
    l.label.set_xalign(0);
    PlaceInFrame(layout_, l.label, l.left, l.top, l.width, l.height);
  }

  // Why a save did not happen; empty otherwise.
  message_.set_name("lblMessage");
  message_.add_css_class("error");
  message_.set_wrap(true);
  message_.set_xalign(0);
  Place(layout_, message_, 120, 2010, 6495, 570);

  // The buttons' commands are the dialog's actions; Esc and Ctrl+W (the
  // reader's key table) close without saving, as 保存せずに閉じる and the
  // close box do.
  auto actions = Gio::SimpleActionGroup::create();
  actions->add_action("save-and-close", [this] { cmdSetteiClose_Click(); });
  actions->add_action("close-unsaved", [this] { Command1_Click(); });
  insert_action_group("win", actions);
  cmdSetteiClose_.set_action_name("win.save-and-close");
  Command1_.set_action_name("win.close-unsaved");
  // Enter in a box saves, as 保存して閉じる does.
  set_default_widget(cmdSetteiClose_);
  for (Gtk::Entry* box : {&txtName_, &txtMail_, &txtURL_}) box->set_activates_default(true);
  txtPWD_.property_activates_default() = true;
  Describe();
  ShowKeysInTooltips(layout_);
  cmdSetteiClose_.set_tooltip_text("保存して閉じる（Enter）");
  set_focus(cmdSetteiClose_);
}

// What assistive tools hear: a dialog named by its title, each box named
// by its label. The deletion password's box is a password entry: assistive
// tools know it as one and do not read it out.
void SettingsDialog::Describe() {
  SetLabelledBy(txtName_, Label8_);
  SetLabelledBy(txtPWD_, Label9_);
  SetLabelledBy(txtMail_, Label10_);
  SetLabelledBy(txtURL_, Label11_);
  if (Gtk::Widget* caption = Frame1_.get_label_widget()) SetLabelledBy(Frame1_, *caption);
}

void SettingsDialog::Form_Load() {
  Path_Name_ = WithTrailingSlash(Path_Name_);
  Kpath_ = Path_Name_ + kSettingsFileName;
  const PosterFields& held = poster_->fields();
  handle_ = held.handle;
  pass_ = held.pass;
  mail_ = held.mail;
  homepage_ = held.homepage;

  SetText(txtName_, handle_);
  SetText(txtPWD_, pass_);
  SetText(txtMail_, mail_);
  SetText(txtURL_, homepage_);
  message_.set_text("");
  set_focus(cmdSetteiClose_);
}

void SettingsDialog::cmdSetteiClose_Click() {
  handle_ = GetText(txtName_);
  pass_ = GetText(txtPWD_);
  mail_ = GetText(txtMail_);
  homepage_ = GetText(txtURL_);
  if (WriteSettingsFile()) close();
}

void SettingsDialog::Command1_Click() { close(); }

bool SettingsDialog::WriteSettingsFile() {
  const PosterFields fields{handle_, pass_, mail_, homepage_};
  SettingsWrite w = WritePosterLines(Kpath_, fields);
  switch (w.status) {
    case SettingsWrite::Status::kOk:
      poster_->Set(fields);
      return true;
    case SettingsWrite::Status::kUnencodable:
      message_.set_text(std::string("「") + FieldName(w.bad_line) +
                        "」に設定ファイルに保存できない文字があります。"
                        "その文字を直してから保存してください。");
      return false;
    case SettingsWrite::Status::kIoError:
      break;
  }
  message_.set_text("設定ファイルに保存できませんでした。");
  return false;
}

}  // namespace mirune
