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
#include "core/version.h"
#include "platform/curl_fetch.h"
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
  if (app_dir.empty()) return LocateAppFolders(ExecutableDir(), g_get_user_data_dir());
  AppFolders f = LocateAppFolders(ExecutableDir(), g_get_user_data_dir());
  f.installed = false;
  f.data_dir = WithTrailingSlash(app_dir);
  f.help_dir = f.data_dir + kHelpFolderName;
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

constexpr int kClientWidthPx = 983;   // 14745 twips
constexpr int kClientHeightPx = 712;  // 10680 twips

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
      frame_(kClientWidthPx, kClientHeightPx),
      rooms_(context()),
      nav_(context()) {
  set_title("みるね  Ver." MIRUNE_VERSION);
  set_resizable(false);
  controls_.window = this;
  controls_.fixed = &fixed_;
  CreatePanes();
  BuildControls();
  BuildParts();
  HoldInputWhileListing();
  BuildShortcuts();
  AddApplicationActions();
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
  if (auto display = Gdk::Display::get_default()) {
    Gtk::StyleContext::remove_provider_for_display(display, css_);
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
    auto wb1 = std::make_unique<WebKitPane>(WebKitPane::Options{"WB1", nullptr, false, {}, own});
    WebKitPane* first = wb1.get();
    WB1_ = std::move(wb1);
    WB2_ = std::make_unique<WebKitPane>(WebKitPane::Options{"WB2", first, false, {}, own});
    WBtmp_ = std::make_unique<WebKitPane>(WebKitPane::Options{"WBtmp", first, true, {}, own});
  }
  controls_.WB1 = WB1_.get();
  controls_.WB2 = WB2_.get();
  controls_.WBtmp = WBtmp_.get();
  WB1_->signal_navigate_complete2().connect([this] {
    g_debug("WB1 shows %s", ToUtf8(WB1_->LocationURL()).c_str());
    reading_->WB1_NavigateComplete2();
  });
  WB1_->signal_progress_change().connect(sigc::mem_fun(*this, &MainWindow::WB1_ProgressChange));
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
// Esc, which cancel the list; everything else is insensitive and keys are
// swallowed. textURL stays sensitive (it shows the progress) but read-only.
void MainWindow::HoldInputWhileListing() {
  listing_->signal_list_waits().connect([this](bool waits) { HoldInput(waits); });
  auto keys = Gtk::EventControllerKey::create();
  keys->set_name("list-wait-keys");
  keys->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
  keys->signal_key_pressed().connect(
      [this](guint keyval, guint, Gdk::ModifierType) {
        if (!listing_->ListWaits()) return false;
        if (keyval == GDK_KEY_Escape) commandStop_Click();
        return true;
      },
      false);
  add_controller(keys);
}

void MainWindow::HoldInput(bool hold) {
  if (hold) {
    if (!held_.empty()) return;
    for (Gtk::Widget* w = fixed_.get_first_child(); w; w = w->get_next_sibling()) {
      if (w == &commandStop_ || w == &textURL_) continue;
      held_.emplace_back(w, w->get_sensitive());
      w->set_sensitive(false);
    }
    textURL_.set_editable(false);
    // The window's keys wait too (Esc is taken above).
    if (shortcuts_) shortcuts_->set_propagation_phase(Gtk::PropagationPhase::NONE);
  } else {
    for (auto& [w, sensitive] : held_) w->set_sensitive(sensitive);
    held_.clear();
    textURL_.set_editable(true);
    if (shortcuts_) shortcuts_->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
  }
}

void MainWindow::commandStop_Click() {
  listing_->StopList();
  nav_.commandStop_Click();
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
  if (!LoadSettings()) return false;
  WB1_->Navigate(addresses_.HomeBaseUrl + kHelpIndexPage);
  WB2_->Navigate(addresses_.HomeBaseUrl + kHelpLowerPage);
  // Filling the box runs its change handler, which copies the text back.
  if (controls_.textLast_Access) SetText(*controls_.textLast_Access, state_.last_access.ToText());
  state_.para0 = kRoomTable[kHikoshima].key;
  state_.para2 = RoomBaseUrl(addresses_.BbsBaseUrl, kHikoshima);
  state_.update = 1;
  // Probe of the default room's read log: a missing file fails start-up.
  std::ifstream probe(ReadLogPath(state_.Path_Name, kRoomTable[kHikoshima].key), std::ios::binary);
  return static_cast<bool>(probe);
}

// A write cut short (a kill, a power cut) can leave its temporary file
// beside the reader's own files; they are removed before any is used.
// Files of other names are never touched.
void MainWindow::RemoveLeftovers() { RemoveWriteLeftovers(OwnFilePaths(state_.Path_Name)); }

void MainWindow::StartUpFallback() {
  state_.handle = kPlaceholderHandle;
  state_.pass = kPlaceholderPass;
  state_.mail = kPlaceholderMail;
  state_.homepage = kPlaceholderHomepage;
}

void MainWindow::Form_Activate() {
  // No fallback: a missing or short file leaves the fields not read as
  // they were.
  LoadSettings();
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

bool MainWindow::LoadSettings() {
  SettingsRead read = ReadSettingsFile(state_.Path_Name + kSettingsFileName);
  PosterFields fields{state_.handle, state_.pass, state_.mail, state_.homepage};
  bool ok = ApplySettingsRead(read, fields, state_.last_access);
  settings_read_ = std::move(read);
  state_.handle = fields.handle;
  state_.pass = fields.pass;
  state_.mail = fields.mail;
  state_.homepage = fields.homepage;
  return ok;
}

void MainWindow::SaveSettings() {
  PosterFields fields{state_.handle, state_.pass, state_.mail, state_.homepage};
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
