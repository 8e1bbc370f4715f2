// SPDX-License-Identifier: GPL-3.0-or-later
// What the main window's controls say to assistive tools: a name for every
// control whose caption does not say it (or says it twice), text boxes
// named by their visible labels, and the coloured marks in words.
#include <gtkmm/checkbutton.h>
#include <gtkmm/frame.h>
#include <gtkmm/label.h>

#include <string>

#include "app/main_window.h"
#include "common/utf.h"
#include "core/accessible.h"
#include "core/room_table.h"

namespace mirune {
namespace {

std::string RoomCaption(int room) { return kRoomTable[room].caption; }

}  // namespace

void MainWindow::DescribeControls() {
  const struct {
    const char* control;
    const char* name;
  } names[] = {
      {"commandHowtouse", "使い方（みるね）"},
      {"commandChat2", "使い方（チャット）"},
      {"commandCT", "Rinkaro（掲示板のトップ）"},
      {"cmdCopyUrl", "URLをクリップボードにコピー"},
      {"commandInyou", "引用符号［>>］をクリップボードに付加"},
      {"chkSaikin", "前回アクセス以降更新分を読み書き対象にする"},
      {"commandMSGNoClear", "スレッド番号をクリア"},
      {"cmdShowSled", "スレッドを表示"},
      {"textURL", "ページの題名"},
      {"textMSGNo", "スレッド番号"},
      {"textIP", "このパソコンのIPアドレス"},
      {"ProgressBar1", "読み込みの進み具合"},
  };
  for (const auto& n : names) {
    if (Gtk::Widget* w = find_control(n.control)) SetAccessibleName(*w, n.name);
  }
  // Boxes named by the visible label beside them.
  const struct {
    const char* box;
    const char* label;
  } labelled[] = {
      {"txtAllComment", "Label1"},
      {"txtLastCommentNo", "Label22"},
      {"textLast_Access", "Label7"},
  };
  for (const auto& l : labelled) {
    Gtk::Widget* box = find_control(l.box);
    auto* label = dynamic_cast<Gtk::Label*>(find_control(l.label));
    if (!box || !label) continue;
    SetLabelledBy(*box, *label);
  }
  // Frames are named by their captions.
  for (const char* name : {"Frame3", "frmRadio", "Frame1", "Frame2"}) {
    auto* frame = dynamic_cast<Gtk::Frame*>(find_control(name));
    if (frame && frame->get_label_widget()) SetLabelledBy(*frame, *frame->get_label_widget());
  }
  if (Gtk::Widget* w = WB1_->widget()) SetAccessibleName(*w, "メインの画面");
  if (Gtk::Widget* w = WB2_->widget()) SetAccessibleName(*w, "下の画面");

  // The marks under the room buttons and the watch lamp, in words; a room
  // button also tells its mark, so moving to it is enough to hear it.
  for (Gtk::Widget* mark : {static_cast<Gtk::Widget*>(&watch_->Shape10())}) {
    SetAccessibleRole(*mark, GTK_ACCESSIBLE_ROLE_IMG);
  }
  for (int i = 0; i < kRoomCount; ++i) {
    for (Gtk::Widget* w : {static_cast<Gtk::Widget*>(controls_.shpChk[i]),
                           static_cast<Gtk::Widget*>(controls_.Shape[i]), controls_.img[i]}) {
      if (w) SetAccessibleRole(*w, GTK_ACCESSIBLE_ROLE_IMG);
    }
    Gtk::Widget* button = find_control(kRoomTable[i].button);
    controls_.shpChk[i]->set_words([i, button](Rgb fill) {
      const std::string state = fill == kRed ? "新着あり" : "新着なし";
      if (button) SetAccessibleDescription(*button, state);
      return RoomCaption(i) + " " + state;
    });
    controls_.Shape[i]->set_words(
        [i](Rgb fill) { return RoomCaption(i) + (fill == kLightCyan ? " 選択中" : " 未選択"); });
    if (controls_.img[i]) SetAccessibleName(*controls_.img[i], RoomCaption(i));
  }
  watch_->Shape10().set_words([this](Rgb fill) {
    const std::string state = fill == kLightCyan ? "監視中" : "停止中";
    if (Gtk::Widget* b = find_control("cmdUpdate")) SetAccessibleDescription(*b, state);
    return "更新告知 " + state;
  });
  // Plain decoration.
  HideFromAssistiveTools(Shape12_);
  if (Gtk::Widget* w = find_control("Shape9")) HideFromAssistiveTools(*w);
  HideFromAssistiveTools(input_shield_);
}

}  // namespace mirune
