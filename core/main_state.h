// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's shared variables and the controls that more than one
// part of the window touches. Every part of the main window gets these
// through a PartContext.
#pragma once

#include <giomm/simpleactiongroup.h>
#include <gtkmm/application.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/entry.h>
#include <gtkmm/fixed.h>
#include <gtkmm/picture.h>
#include <gtkmm/progressbar.h>
#include <gtkmm/window.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "common/datetime.h"
#include "common/last_access.h"
#include "core/browser_pane.h"
#include "core/clipboard.h"
#include "core/color_box.h"
#include "core/config.h"
#include "core/main_waits.h"
#include "core/page_fetch.h"
#include "core/page_origin.h"
#include "core/poster_settings.h"
#include "core/room_table.h"

namespace mirune {

struct MainState {
  // The poster details (handle, pass, mail, homepage): the application's
  // one model, shared with the settings dialog and the chat window, which
  // may outlive this window.
  std::shared_ptr<PosterSettings> poster = std::make_shared<PosterSettings>();
  LastAccess last_access;
  std::string Path_Name;                   // application directory, ending in "/"
  std::u16string para0;                    // current room key
  std::u16string para2;                    // current room's base address
  std::u16string surl;                     // the search or list address composed last
  bool update = false;                     // the update watch is on
  std::int16_t update_counter = 0;         // step of the check cycle the next tick performs (0-8)
  PageOrigin status = PageOrigin::kOther;  // cleared when the page completes
  std::u16string bbs_number;               // thread number of the BBS page last shown in WB1
};

// Controls shared between parts. The main window creates them (except
// textLast_Access, which the watch part creates) before the parts build
// their own.
struct MainControls {
  Gtk::Window* window = nullptr;
  Gtk::Fixed* fixed = nullptr;
  // The window's commands: its action group "win" (see core/commands.h).
  Glib::RefPtr<Gio::SimpleActionGroup> actions;

  BrowserPane* WB1 = nullptr;
  BrowserPane* WB2 = nullptr;
  BrowserPane* WBtmp = nullptr;

  Gtk::Entry* textURL = nullptr;  // title of WB1's page, list progress texts
  Gtk::ProgressBar* ProgressBar1 = nullptr;
  Gtk::Entry* textMSGNo = nullptr;         // thread number
  Gtk::Entry* txtAllComment = nullptr;     // comment count
  Gtk::Entry* txtLastCommentNo = nullptr;  // read up to
  Gtk::Entry* textIP = nullptr;
  Gtk::Entry* textLast_Access = nullptr;
  // Hidden status boxes: never shown, only written.
  Gtk::Entry* Text5 = nullptr;
  Gtk::Entry* Text6 = nullptr;
  Gtk::Entry* Text7 = nullptr;
  Gtk::Entry* Text8 = nullptr;
  Gtk::Entry* txtTmp = nullptr;

  // Per room, in kRoomTable order.
  std::array<ColorBox*, kRoomCount> shpChk{};  // indicators
  std::array<ColorBox*, kRoomCount> Shape{};   // selection bars (Shape1-Shape8)
  std::array<Gtk::Widget*, kRoomCount> img{};  // banners
};

// What every part of the main window is given.
struct PartContext {
  MainState& state;
  MainControls& controls;
  const Addresses& addresses;
  PageFetch& fetch;
  // The waits of the main window's handlers (tick put off, drop on close).
  MainWaits& waits;
  const Clock& clock;
  Clipboard& clipboard;
  // The application, for secondary windows that must outlive the main
  // window; null in tests.
  Glib::RefPtr<Gtk::Application> app;
};

}  // namespace mirune
