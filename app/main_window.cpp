// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/main_window.h"

#include <gdkmm/display.h>
#include <glib/gstdio.h>
#include <gtkmm/eventcontrollerkey.h>
#include <gtkmm/stylecontext.h>

#include <cerrno>
#include <fstream>
#include <stdexcept>
#include <utility>
#include <vector>

#include "app/desktop_notifier.h"
#include "app/local_ip.h"
#include "common/app_dir.h"
#include "common/file_write.h"
#include "common/utf.h"
#include "core/app_files.h"
#include "core/gtk_text.h"
#include "core/install_layout.h"
#include "core/room_table.h"
#include "core/state_file.h"
#include "core/version.h"
#include "platform/curl_fetch.h"
#include "platform/engine_session.h"
#include "platform/gtk_clipboard.h"
#include "platform/local_pages.h"
#include "platform/pane_uri.h"
#include "platform/webkit_pane.h"
#include "reading/read_log.h"
#include "reading/reply_form.h"
#include "settings/settings_file.h"
#include "watch/update_log.h"

namespace mirune {
namespace {

// A folder given by the caller (tests) is used like a portable copy's.
AppFolders ResolveFolders(const std::string& app_dir) {
  if (app_dir.empty()) {
    return LocateAppFolders(ExecutableDir(), g_get_user_data_dir(), g_get_user_cache_dir());
  }
  AppFolders f = LocateAppFolders(ExecutableDir(), g_get_user_data_dir(), g_get_user_cache_dir());
  f.installed = false;
  f.data_dir = WithTrailingSlash(app_dir);
  f.help_dir = f.data_dir + kHelpFolderName;
  PlaceEngineBeside(f);
  return f;
}

// The pages the reader writes itself (the only local files its fetch
// reads) and, with the help pages' folder when that is local, the only
// local pages a page may send a pane to.
LocalPages OwnFiles(const std::string& app_dir) {
  return LocalPages{{ListPagePath(app_dir), ReplyFormPath(app_dir)}, {}};
}

LocalPages OwnPages(const std::string& app_dir, const Addresses& addresses) {
  LocalPages pages = OwnFiles(app_dir);
  const std::string home_dir = LocalPathOfUri(ToUtf8(addresses.HomeBaseUrl));
  if (!home_dir.empty()) pages.folders.push_back(home_dir);
  return pages;
}

// A first start lists the threads of the last week (and shows the first-run
// page in the lower pane).
constexpr int kFirstRunDays = 7;

constexpr int kClientWidthTwips = 14745;   // 983 pixels at 96 DPI
constexpr int kClientHeightTwips = 10680;  // 712 pixels at 96 DPI

}  // namespace

MainWindow::MainWindow(MainWindowOptions options)
    : options_(std::move(options)),
      folders_(ResolveFolders(options_.app_dir)),
      addresses_(options_.addresses ? *options_.addresses
                                    : DefaultAddresses(folders_.data_dir, folders_.help_dir)),
      own_fetch_(options_.fetch ? nullptr
                                : std::make_unique<CurlFetch>(CurlFetch::Limits{},
                                                              OwnFiles(folders_.data_dir))),
      own_clock_(options_.clock ? nullptr : std::make_unique<SystemClock>()),
      own_clipboard_(options_.clipboard ? nullptr : std::make_unique<GtkClipboard>()),
      fetch_(options_.fetch ? options_.fetch : own_fetch_.get()),
      clock_(options_.clock ? options_.clock : own_clock_.get()),
      clipboard_(options_.clipboard ? options_.clipboard : own_clipboard_.get()),
      frame_(kClientWidthTwips, kClientHeightTwips),
      rooms_(context()),
      nav_(context()) {
  if (options_.poster) state_.poster = options_.poster;
  set_title("みるね  Ver." MIRUNE_VERSION);
  set_resizable(false);
  controls_.window = this;
  controls_.fixed = &fixed_;
  CreateActions();
  CreatePanes();
  BuildControls();
  BuildParts();
  HoldInputWhileListing();
  BuildShortcuts();
  AddApplicationActions();
  DescribeControls();
  signal_close_request().connect(
      [this] {
        Form_Unload();
        return false;
      },
      false);
  Form_Load();
  Form_Activate();
  WatchActivation();
}

MainWindow::~MainWindow() {
  active_window_.disconnect();
  if (options_.app) {
    options_.app->remove_action(DesktopNotifier::kPresentAction);
    options_.app->remove_action("end");
  }
  // The panes' widgets leave the layout before the panes go.
  for (BrowserPane* pane : {WB1_.get(), WB2_.get()}) {
    Gtk::Widget* w = pane ? pane->widget() : nullptr;
    if (w && w->get_parent() == &fixed_) fixed_.remove(*w);
  }
}

PartContext MainWindow::context() {
  return PartContext{state_, controls_, addresses_,  *fetch_,
                     waits_, *clock_,   *clipboard_, options_.app};
}

void MainWindow::CreatePanes() {
  if (options_.make_pane) {
    WB1_ = options_.make_pane("WB1");
    WB2_ = options_.make_pane("WB2");
    WBtmp_ = options_.make_pane("WBtmp");
  } else {
    // The three panes share one web process.
    const LocalPages own = OwnPages(folders_.data_dir, addresses_);
    // The list's waiting page is never a page of WB1's history to go to.
    const std::vector<std::string> waiting{ToUtf8(ListingPart::WaitingPageAddress(addresses_))};
    // The engine's data and cache go to this copy's folders, private.
    engine_ = std::make_unique<EngineSession>(folders_.engine_data_dir, folders_.engine_cache_dir);
    // The reading aids on the BBS's pages and the reader's reply form.
    aids_home_ = std::make_unique<ReadingAidsHome>(folders_.data_dir, *this);
    const ReadingAidsOptions aids = aids_home_->OptionsFor(ToUtf8(addresses_.BbsBaseUrl),
                                                           folders_.data_dir + kReplyFormFileName);
    WebKitPane::Options wb1_options{"WB1", nullptr, false, {}, own, waiting};
    wb1_options.session = engine_->session();
    wb1_options.context = engine_->context();
    wb1_options.aids = aids;
    auto wb1 = std::make_unique<WebKitPane>(wb1_options);
    WebKitPane* first = wb1.get();
    WB1_ = std::move(wb1);
    WebKitPane::Options wb2_options{"WB2", first, false, {}, own, {}};
    wb2_options.aids = aids;
    WB2_ = std::make_unique<WebKitPane>(wb2_options);
    WBtmp_ = std::make_unique<WebKitPane>(WebKitPane::Options{"WBtmp", first, true, {}, own, {}});
  }
  controls_.WB1 = WB1_.get();
  controls_.WB2 = WB2_.get();
  controls_.WBtmp = WBtmp_.get();
  WB1_->signal_navigate_complete2().connect([this] {
    g_debug("WB1 shows %s", ToUtf8(WB1_->LocationURL()).c_str());
    reading_->WB1_NavigateComplete2();
  });
  WB1_->signal_progress_change().connect(sigc::mem_fun(*this, &MainWindow::WB1_ProgressChange));
  for (BrowserPane* pane : {WB1_.get(), WB2_.get(), WBtmp_.get()}) {
    pane->signal_status_text().connect(
        [this](const std::u16string& text) { statusbar_.push(ToUtf8(text)); });
  }
}

void MainWindow::BuildParts() {
  PartContext ctx = context();
  listing_ = std::make_unique<ListingPart>(ctx);
  reading_ = std::make_unique<ReadingPart>(ctx);
  watch_ = std::make_unique<WatchPart>(ctx);
  clipboard_part_ = std::make_unique<ClipboardPart>(ctx);
  settings_ = std::make_unique<SettingsPart>(ctx);
  chat_ = std::make_unique<ChatPart>(ctx, folders_.helper_path);
  radio_ = std::make_unique<RadioPart>(ctx);
  listing_->Build(fixed_);
  reading_->Build(fixed_);
  watch_->Build(fixed_);
  clipboard_part_->Build(fixed_);
  settings_->Build(fixed_);
  chat_->Build(fixed_);
  radio_->Build(fixed_);
  NotificationSink* sink = options_.notifications;
  if (!sink) {
    own_notifications_ = std::make_unique<DesktopNotifier>(*this, options_.app);
    sink = own_notifications_.get();
  }
  watch_->set_notifications(sink);
}

// What the application offers from outside the window: the notifications'
// action that brings the window forward, and "end" (`gapplication action
// <id> end`), which runs the 終了 button's handler.
void MainWindow::AddApplicationActions() {
  if (!options_.app) return;
  options_.app->add_action(DesktopNotifier::kPresentAction, [this] { present(); });
  options_.app->add_action("end", [this] { commandEnd_Click(); });
}

// Activation runs again whenever the application's active window becomes
// this window coming from another window of the reader (the settings
// dialog, the chat window); a switch from another program changes nothing
// here, since the application's active window stays the same.
void MainWindow::WatchActivation() {
  if (!options_.app) return;
  last_active_ = options_.app->get_active_window();
  active_window_ = options_.app->property_active_window().signal_changed().connect([this] {
    const Gtk::Window* now = options_.app->get_active_window();
    if (now == this && last_active_ != nullptr && last_active_ != this) Form_Activate();
    last_active_ = now;
  });
}

// While the list command waits, the window takes no input but 読込中止 and
// Esc (its key), which cancel the list: every other command is disabled,
// the shield takes the pointer and other keys are swallowed. textURL shows
// the progress, read-only.
void MainWindow::HoldInputWhileListing() {
  listing_->signal_list_waits().connect([this](bool waits) { HoldInput(waits); });
  input_shield_.set_name("inputShield");
  input_shield_.set_visible(false);
  input_shield_.set_can_focus(false);
  Place(fixed_, input_shield_, 0, 0, kClientWidthTwips, kClientHeightTwips);
  // 読込中止 lies over the shield.
  gtk_widget_insert_before(GTK_WIDGET(commandStop_.gobj()), GTK_WIDGET(fixed_.gobj()), nullptr);
  auto keys = Gtk::EventControllerKey::create();
  keys->set_name("list-wait-keys");
  keys->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
  keys->signal_key_pressed().connect(
      [this](guint keyval, guint, Gdk::ModifierType) {
        return listing_->ListWaits() && keyval != GDK_KEY_Escape;
      },
      false);
  add_controller(keys);
}

void MainWindow::HoldInput(bool hold) {
  if (hold) {
    if (!held_.empty()) return;
    // Every command but 読込中止 waits: its buttons turn insensitive and its
    // keys do nothing.
    std::vector<Glib::RefPtr<Gio::SimpleAction>> commands;
    for (const Glib::ustring& name : actions_->list_actions()) {
      if (name == "stop") continue;
      commands.push_back(
          std::dynamic_pointer_cast<Gio::SimpleAction>(actions_->lookup_action(name)));
    }
    if (options_.app) {
      commands.push_back(
          std::dynamic_pointer_cast<Gio::SimpleAction>(options_.app->lookup_action("end")));
    }
    for (const auto& a : commands) {
      if (a && a->get_enabled()) {
        a->set_enabled(false);
        held_.push_back(a);
      }
    }
    textURL_.set_editable(false);
    input_shield_.set_visible(true);
  } else {
    for (const auto& a : held_) a->set_enabled(true);
    held_.clear();
    textURL_.set_editable(true);
    input_shield_.set_visible(false);
  }
}

// The panes stop first; then a list under way takes WB1 back from its
// waiting page (a stop after that would stop the step back).
void MainWindow::commandStop_Click() {
  nav_.commandStop_Click();
  listing_->StopList();
}

void MainWindow::Form_Load() {
  // Start-up fallback: the first step that fails ends start-up.
  if (!StartUp()) StartUpFallback();
}

bool MainWindow::StartUp() {
  state_.Path_Name = folders_.data_dir;
  // An installed copy keeps the user's files in the user's data folder,
  // which only the user may enter (it holds the deletion password).
  // The web engine keeps its own data in the same folder and may have made
  // it already, open to others: it is made owner-only in any case.
  if (folders_.installed && (g_mkdir_with_parents(state_.Path_Name.c_str(), 0700) != 0 ||
                             g_chmod(state_.Path_Name.c_str(), 0700) != 0)) {
    g_warning("cannot make the folder %s owner-only: %s", state_.Path_Name.c_str(),
              g_strerror(errno));
  }
  // The read logs and the update log live in log/; it is made here once,
  // whatever happens to the rest of start-up.
  EnsureDirectory(LogFolderPath(state_.Path_Name));
  RemoveLeftovers();
  SetText(*controls_.textIP, FromUtf8(LocalIpv4()));
  // The window's place on the screen belongs to the window manager; with
  // none (as under Xvfb) it sits at the top-left corner.
  // A settings file that cannot be read no longer ends start-up here: the
  // room and the watch are set up all the same (an unset room would file
  // thread visits under log/.log), and the fallback runs at the end.
  const bool settings_read = LoadSettings(true);
  // A first start has no settings file: the lower pane says where the
  // poster details are set, and the list reaches back a week.
  const bool first_run = !settings_read_.file_found;
  if (first_run) {
    state_.last_access = LastAccess::FromDateTime(DaysBefore(clock_->Now(), kFirstRunDays));
  }
  WB1_->Navigate(addresses_.HomeBaseUrl + kHelpIndexPage);
  WB2_->Navigate(addresses_.HomeBaseUrl + (first_run ? kHelpFirstRunPage : kHelpLowerPage));
  // Filling the box runs its change handler, which copies the text back.
  if (controls_.textLast_Access) SetText(*controls_.textLast_Access, state_.last_access.ToText());
  state_.para0 = kRoomTable[kHikoshima].key;
  state_.para2 = RoomBaseUrl(addresses_.BbsBaseUrl, kHikoshima);
  state_.update = true;
  // Probe of the default room's read log: a missing file fails start-up.
  std::ifstream probe(ReadLogPath(state_.Path_Name, kRoomTable[kHikoshima].key), std::ios::binary);
  return settings_read && static_cast<bool>(probe);
}

// A write cut short (a kill, a power cut) can leave its temporary file
// beside the reader's own files; they are removed before any is used.
// Files of other names are never touched.
void MainWindow::RemoveLeftovers() { RemoveWriteLeftovers(OwnFilePaths(state_.Path_Name)); }

void MainWindow::StartUpFallback() { state_.poster->Set(PlaceholderFields()); }

void MainWindow::Form_Activate() {
  // No fallback: a missing or short file leaves the fields not read as
  // they were. The last access is not read back: the box may hold the
  // user's correction, and リスト uses what the box shows.
  LoadSettings(false);
}

void MainWindow::Form_Unload() {
  if (unloaded_) return;
  unloaded_ = true;
  // Whatever the window still waits for is dropped; nothing more is written
  // but the settings file.
  waits_.Close();
  state_.last_access = LastAccess::FromDateTime(clock_->Now());
  SaveSettings();
}

void MainWindow::commandEnd_Click() {
  SaveSettings();
  close();  // runs Form_Unload, which writes the file again with the closing time
}

bool MainWindow::LoadSettings(bool with_last_access) {
  SettingsRead read = ReadSettingsFile(state_.Path_Name + kSettingsFileName);
  PosterFields fields = state_.poster->fields();
  LastAccess last_access = state_.last_access;
  const bool ok = ApplySettingsRead(read, fields, last_access);
  settings_read_ = std::move(read);
  state_.poster->Set(std::move(fields));
  if (with_last_access) state_.last_access = last_access;
  return ok;
}

void MainWindow::SaveSettings() {
  const PosterFields& fields = state_.poster->fields();
  // A close always saves: a field the file held in a form CP932 cannot take
  // back is written as read, and a changed one as far as CP932 holds it.
  const std::string path = state_.Path_Name + kSettingsFileName;
  const SettingsWrite written =
      WriteSettingsLines(path, SettingsLinesOf(fields, state_.last_access), settings_read_,
                         UnencodableLine::kAsQuestionMark);
  if (written.status != SettingsWrite::Status::kOk) {
    g_warning("%s cannot be written", path.c_str());
  }
}

Gtk::Widget* MainWindow::find_control(const std::string& name) {
  std::function<Gtk::Widget*(Gtk::Widget&)> search = [&](Gtk::Widget& w) -> Gtk::Widget* {
    if (w.get_name().raw() == name) return &w;
    for (Gtk::Widget* c = w.get_first_child(); c; c = c->get_next_sibling()) {
      if (Gtk::Widget* hit = search(*c)) return hit;
    }
    return nullptr;
  };
  return search(fixed_);
}

Gtk::Button& MainWindow::button(const std::string& name) {
  if (auto* b = dynamic_cast<Gtk::Button*>(find_control(name))) return *b;
  throw std::out_of_range("no button " + name);
}

}  // namespace mirune
