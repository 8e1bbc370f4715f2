// SPDX-License-Identifier: GPL-3.0-or-later
// formMain: the main window. It holds the shared state and controls, builds
// every part of the window into one fixed layout, and runs start-up,
// activation and closing.
#pragma once

#include <giomm/simpleaction.h>
#include <giomm/simpleactiongroup.h>
#include <gtkmm/application.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/fixed.h>
#include <gtkmm/label.h>
#include <gtkmm/progressbar.h>
#include <gtkmm/statusbar.h>
#include <gtkmm/window.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/find_bar.h"
#include "app/fixed_frame.h"
#include "app/navigation.h"
#include "app/reading_aids_home.h"
#include "app/room_buttons.h"
#include "app/zoom_commands.h"
#include "chat/chat_part.h"
#include "clipboard/clipboard_part.h"
#include "core/app_folders.h"
#include "core/focus_chain.h"
#include "core/layout.h"
#include "core/main_state.h"
#include "core/notification_sink.h"
#include "listing/listing_part.h"
#include "radio/radio_part.h"
#include "reading/reading_part.h"
#include "settings/settings_file.h"
#include "settings/settings_part.h"
#include "watch/watch_part.h"

namespace mirune {

class EngineSession;

struct MainWindowOptions {
  // The folder of the user's files (help pages in its help/); empty: this
  // copy's own folders (LocateAppFolders).
  std::string app_dir;
  std::optional<Addresses> addresses;  // default: DefaultAddresses with the help folder
  PageFetch* fetch = nullptr;          // null: the real curl fetch
  const Clock* clock = nullptr;        // null: SystemClock
  Clipboard* clipboard = nullptr;      // null: the system clipboard
  // Creates the pane "WB1", "WB2" or "WBtmp"; null: WebKit panes.
  std::function<std::unique_ptr<BrowserPane>(const std::string& name)> make_pane;
  Glib::RefPtr<Gtk::Application> app;  // may be null in tests
  // Where the update watch announces new posts; null: the desktop's
  // notifications through `app`.
  NotificationSink* notifications = nullptr;
  // The application's poster details; null: the window makes its own.
  std::shared_ptr<PosterSettings> poster;
};

class MainWindow : public Gtk::Window {
 public:
  // Creates the controls and the parts (timUpdate starts with the watch
  // part), then runs Form_Load and the first Form_Activate.
  explicit MainWindow(MainWindowOptions options = {});
  ~MainWindow() override;
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  MainState& state() { return state_; }
  MainControls& controls() { return controls_; }
  const Addresses& addresses() { return addresses_; }
  ReadingPart& reading() { return *reading_; }
  ListingPart& listing() { return *listing_; }
  WatchPart& watch() { return *watch_; }
  ClipboardPart& clipboard_part() { return *clipboard_part_; }
  RadioPart& radio() { return *radio_; }
  SettingsPart& settings() { return *settings_; }
  ChatPart& chat() { return *chat_; }
  RoomButtons& rooms() { return rooms_; }
  MainWaits& waits() { return waits_; }
  // The mute list and drafts of the reading aids; null with panes of the
  // caller's own (make_pane).
  ReadingAidsHome* aids_home() { return aids_home_.get(); }

  void Form_Load();
  // Re-reads the settings file into the poster details. last_access stays:
  // it is what the last-access box shows, until the close stores the time.
  void Form_Activate();
  // Stamps last_access with the clock and writes the settings file. Runs
  // once, from the close box or the End button; never refuses the close.
  void Form_Unload();

  void commandEnd_Click();
  void cmdRoomMono_Click() { rooms_.cmdRoomMono_Click(); }
  void cmdRoomUbe_Click() { rooms_.cmdRoomUbe_Click(); }
  void cmdRoomShimo_Click() { rooms_.cmdRoomShimo_Click(); }
  void cmdRoomKorea_Click() { rooms_.cmdRoomKorea_Click(); }
  void cmdRoomRail_Click() { rooms_.cmdRoomRail_Click(); }
  void cmdRoomHiko_Click() { rooms_.cmdRoomHiko_Click(); }
  void cmdRoomHeike_Click() { rooms_.cmdRoomHeike_Click(); }
  void cmdRoomHofu_Click() { rooms_.cmdRoomHofu_Click(); }
  void commandBack_Click() { nav_.commandBack_Click(); }
  void commandForward_Click() { nav_.commandForward_Click(); }
  void commandUpdate_Click() { nav_.commandUpdate_Click(); }
  // Also cancels a list under way (as Esc does).
  void commandStop_Click();
  void commandCT_Click() { nav_.commandCT_Click(); }
  void commandHowtouse_Click() { nav_.commandHowtouse_Click(); }
  void commandChat2_Click() { nav_.commandChat2_Click(); }
  void commandSearch_Click() { nav_.commandSearch_Click(); }
  // Zoom and find in the panes (keys only).
  void ZoomIn() { zoom_->ZoomIn(); }
  void ZoomOut() { zoom_->ZoomOut(); }
  void ZoomReset() { zoom_->ZoomReset(); }
  void Find() { find_bar_.Open(); }
  void FindNext() { find_bar_.Next(); }
  void FindPrevious() { find_bar_.Previous(); }
  void FindClose() { find_bar_.Close(); }
  void StopOrCloseFind();
  FindBar& find_bar() { return find_bar_; }

  void WB1_ProgressChange(std::int32_t progress, std::int32_t progress_max) {
    nav_.WB1_ProgressChange(progress, progress_max);
  }

  // Any button of the window by its control name ("cmdList"); throws
  // std::out_of_range when there is none.
  Gtk::Button& button(const std::string& name);
  // Any widget of the window's layout by its control name, or nullptr.
  Gtk::Widget* find_control(const std::string& name);
  Gtk::Fixed& fixed() { return fixed_; }
  // Under the fixed client area: what the panes tell the user (a download
  // saved, no application for what a pane was sent to).
  Gtk::Statusbar& statusbar() { return statusbar_; }
  const AppFolders& folders() const { return folders_; }
  FocusChain& focus_chain() { return *focus_chain_; }

 private:
  PartContext context();
  void CreateSeams();
  void CreatePanes();
  void BuildControls();
  void BuildParts();
  void WatchActivation();
  void HoldInputWhileListing();
  void HoldInput(bool hold);
  bool StartUp();
  void StartUpFallback();
  void RemoveLeftovers();
  // Reads the settings file into the poster details and, when asked, into
  // last_access; true when all five lines were read.
  bool LoadSettings(bool with_last_access);
  void SaveSettings();
  void CreateActions();
  const char* EndAction() const;
  void BuildShortcuts();
  void DescribeControls();
  void AddApplicationActions();

  MainWindowOptions options_;
  AppFolders folders_;
  MainState state_;
  MainControls controls_;
  Addresses addresses_;
  MainWaits waits_;  // outlives the parts that wait
  std::unique_ptr<PageFetch> own_fetch_;
  std::unique_ptr<Clock> own_clock_;
  std::unique_ptr<Clipboard> own_clipboard_;
  PageFetch* fetch_ = nullptr;
  const Clock* clock_ = nullptr;
  Clipboard* clipboard_ = nullptr;

  Gtk::Fixed fixed_;  // outlives the frame that holds it
  FixedFrame frame_;
  Gtk::Box outer_{Gtk::Orientation::VERTICAL};  // the client area, then the status bar
  // A plain GtkStatusbar held by outer_: GTK 4.8's status bar, subclassed
  // as a C++ member would be, cannot take its own parts apart when it goes
  // (a critical and its box left behind on every close).
  Gtk::Statusbar& statusbar_ = *Gtk::manage(Glib::wrap(GTK_STATUSBAR(gtk_statusbar_new())));
  ColorBox Shape12_;
  Gtk::Entry textURL_, textMSGNo_, txtAllComment_, txtLastCommentNo_, textIP_;
  Gtk::Entry Text5_, Text6_, Text7_, Text8_, txtTmp_;
  Gtk::ProgressBar ProgressBar1_;
  Gtk::Label Label1_, Label22_, Label3_, Label4_;
  Gtk::Button commandBack_, commandForward_, commandUpdate_, commandHowtouse_, commandEnd_,
      commandCT_, commandSearch_, commandStop_, commandChat2_;

  // The web engine's network session; it outlives the panes it serves.
  std::unique_ptr<EngineSession> engine_;
  std::unique_ptr<ReadingAidsHome> aids_home_;  // outlives the panes
  std::unique_ptr<BrowserPane> WB1_, WB2_, WBtmp_;
  FindBar find_bar_;
  std::unique_ptr<ZoomCommands> zoom_;
  RoomButtons rooms_;
  NavigationCommands nav_;
  std::unique_ptr<ReadingPart> reading_;
  std::unique_ptr<ListingPart> listing_;
  std::unique_ptr<WatchPart> watch_;
  std::unique_ptr<ClipboardPart> clipboard_part_;
  std::unique_ptr<RadioPart> radio_;
  std::unique_ptr<SettingsPart> settings_;
  std::unique_ptr<ChatPart> chat_;
  std::unique_ptr<NotificationSink> own_notifications_;
  // The window's commands (group "win"); the keys reach them through the
  // application's accelerators.
  Glib::RefPtr<Gio::SimpleActionGroup> actions_;
  std::unique_ptr<FocusChain> focus_chain_;
  // Lies over the whole window but 読込中止 while a list waits: no pointer
  // input reaches the controls or the panes.
  Gtk::Box input_shield_;

  sigc::connection active_window_;
  // The actions a waiting list disabled, to enable again.
  std::vector<Glib::RefPtr<Gio::SimpleAction>> held_;
  const Gtk::Window* last_active_ = nullptr;
  bool unloaded_ = false;
  // The settings file as last read: fields still as read are saved back
  // byte for byte.
  SettingsRead settings_read_;
  // Lays the window out again when the desktop's text DPI changes.
  FollowDesktopDpi follow_dpi_{*this};
};

}  // namespace mirune
