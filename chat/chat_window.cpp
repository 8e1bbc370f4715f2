// SPDX-License-Identifier: GPL-3.0-or-later
#include "chat/chat_window.h"

#include <gdkmm/display.h>
#include <giomm/simpleactiongroup.h>
#include <glibmm/main.h>
#include <gtkmm/noselection.h>
#include <gtkmm/signallistitemfactory.h>
#include <gtkmm/stringobject.h>
#include <malloc.h>

#include <utility>
#include <vector>

#include "chat/chat_banner.h"
#include "chat/chat_messages.h"
#include "common/app_dir.h"
#include "common/cp932.h"
#include "common/utf.h"
#include "core/accels.h"
#include "core/accessible.h"
#include "core/gtk_text.h"
#include "core/layout.h"
#include "core/style_sheet.h"

namespace mirune {

namespace {

constexpr int kEnterKey = 13;

}  // namespace

ChatWindow::ChatWindow(std::shared_ptr<const PosterSettings> poster,
                       std::shared_ptr<const Clock> clock, std::unique_ptr<DatagramSocket> socket,
                       std::u16string program_path)
    : poster_(std::move(poster)),
      clock_(std::move(clock)),
      Winsock(std::move(socket)),
      program_path_(std::move(program_path)) {
  // A top-level window for assistive tools (named by its title).
  SetAccessibleRole(*this, GTK_ACCESSIBLE_ROLE_WINDOW);
  BuildControls();
  Winsock->signal_arrival().connect(sigc::mem_fun(*this, &ChatWindow::Winsock_DataArrival));
  Winsock->signal_error().connect([this](const ChatError& e) { ShowError(e); });
  Form_Load();
}

ChatWindow::~ChatWindow() { lb_flush_.disconnect(); }

void ChatWindow::BuildControls() {
  set_title("みるねチャット");
  set_name("formChat");
  DefaultSizeInTwips(*this, 7560, 7200);
  set_resizable(false);
  // Closed means hidden; whoever opened the window then lets it go.
  set_hide_on_close(true);
  set_child(fixed_);
  UseStyleSheet();
  add_css_class("mirune-chat");

  struct Named {
    Gtk::Widget& widget;
    const char* name;
  };
  for (Named n : {Named{Label1, "Label1"},
                  {THost, "THost"},
                  {OSvr, "OSvr"},
                  {CBind, "CBind"},
                  {Image1, "Image1"},
                  {Label2, "Label2"},
                  {Label4, "Label4"},
                  {LB, "LB"},
                  {Command1, "Command1"},
                  {Label3, "Label3"},
                  {Command2, "Command2"},
                  {TInput, "TInput"},
                  {CClose, "CClose"},
                  {SB, "SB"}}) {
    n.widget.set_name(n.name);
  }
  Label1.set_text("相手のIPアドレスを入力");
  Label2.set_text("先に声を掛ける人がチェックしてください↑");
  Label4.set_text("両者がチェックするとお互いのメッセージが見えません");
  Label3.set_text("相手に送るメッセージ（リターンで送信します）");
  for (Gtk::Label* l : {&Label1, &Label3, &Label4, &SB}) l->set_xalign(0);
  Label2.set_xalign(1);  // its arrow ends under OSvr
  CBind.set_label("接続");
  Command1.set_label("△メッセージのクリア");
  Command2.set_label("▽メッセージのクリア");
  CClose.set_label("チャット終了");
  OSvr.set_group(osvr_group_);
  OSvr.set_active(false);
  // Rows are labels the list view recycles while scrolling, so memory
  // follows the texts, not the number of rows.
  lb_model_ = Gtk::StringList::create({});
  LB.set_model(Gtk::NoSelection::create(lb_model_));
  auto factory = Gtk::SignalListItemFactory::create();
  factory->signal_setup().connect([](const Glib::RefPtr<Gtk::ListItem>& item) {
    auto* label = Gtk::make_managed<Gtk::Label>();
    label->set_xalign(0);
    item->set_child(*label);
    item->set_activatable(false);
    item->set_selectable(false);
  });
  factory->signal_bind().connect([](const Glib::RefPtr<Gtk::ListItem>& item) {
    auto* label = dynamic_cast<Gtk::Label*>(item->get_child());
    auto text = std::dynamic_pointer_cast<Gtk::StringObject>(item->get_item());
    if (label && text) label->set_text(text->get_string());
  });
  LB.set_factory(factory);
  lb_scroll_.set_child(LB);
  lb_scroll_.set_policy(Gtk::PolicyType::AUTOMATIC, Gtk::PolicyType::ALWAYS);
  lb_scroll_.set_has_frame(true);
  lb_scroll_.set_focusable(false);  // Tab goes to the list itself
  // Long reports wrap, and can be selected to copy a command from them.
  SB.add_css_class("chat-status");
  SB.set_wrap(true);
  SB.set_wrap_mode(Pango::WrapMode::WORD_CHAR);
  SB.set_selectable(true);
  SB.set_focusable(false);
  DrawChatBanner(Image1);

  Place(fixed_, Label1, 120, 150, 2280, 270);
  Place(fixed_, THost, 2400, 90, 1920, 375);
  Place(fixed_, OSvr, 4380, 120, 330, 315);
  Place(fixed_, CBind, 4740, 90, 1020, 375);
  Place(fixed_, Image1, 5880, 60, 1560, 900);
  Place(fixed_, Label2, 120, 540, 4500, 270);
  Place(fixed_, Label4, 120, 810, 5640, 270);
  Place(fixed_, lb_scroll_, 120, 1140, 7320, 3420);
  Place(fixed_, Command1, 5280, 4620, 2160, 375);
  Place(fixed_, Label3, 120, 5100, 5040, 270);
  Place(fixed_, Command2, 5280, 5040, 2160, 375);
  Place(fixed_, TInput, 120, 5460, 7320, 375);
  Place(fixed_, CClose, 5880, 5940, 1560, 375);
  Place(fixed_, SB, 0, 6390, 7560, 810);

  // The buttons' commands are the window's actions; Ctrl+W (the reader's
  // key table) ends the chat as チャット終了 does (the peer is told).
  auto actions = Gio::SimpleActionGroup::create();
  const struct {
    Gtk::Button& button;
    const char* action;
    void (ChatWindow::*handler)();
  } commands[] = {
      {CBind, "connect", &ChatWindow::CBind_Click},
      {Command1, "clear-messages", &ChatWindow::Command1_Click},
      {Command2, "clear-input", &ChatWindow::Command2_Click},
      {CClose, "end-chat", &ChatWindow::CClose_Click},
  };
  for (const auto& c : commands) {
    actions->add_action(c.action, sigc::mem_fun(*this, c.handler));
    c.button.set_action_name(std::string("win.") + c.action);
  }
  insert_action_group("win", actions);
  ShowKeysInTooltips(fixed_);
  // Enter in the box; other keys are typed as usual.
  TInput.signal_activate().connect([this] { TInput_KeyPress(kEnterKey); });
  Describe();
}

// What assistive tools hear: the boxes and the caller option are named by
// their visible labels. The window opens on the first box.
void ChatWindow::Describe() {
  SetLabelledBy(THost, Label1);
  SetLabelledBy(OSvr, Label2);
  SetLabelledBy(TInput, Label3);
  SetAccessibleName(LB, "受け取ったメッセージ");
  SetAccessibleName(Image1, "みるねチャット");
  SetAccessibleName(Command1, "受け取ったメッセージのクリア");
  SetAccessibleName(Command2, "送るメッセージのクリア");
  // GTK's own walk stops at the empty message list: the window walks its
  // controls itself, in reading order, and wraps.
  focus_chain_ =
      std::make_unique<FocusChain>(*this, fixed_, std::vector<Gtk::Widget*>{},
                                   std::vector<Gtk::Widget*>{&THost, &OSvr, &CBind, &LB, &Command1,
                                                             &Command2, &TInput, &CClose});
  set_focus(THost);
}

// The poster name of the poster details; while nobody has set one (the
// placeholder stands there) it stays empty.
void ChatWindow::Form_Load() {
  const std::u16string& name = poster_->fields().handle;
  handle_ = name == kPlaceholderHandle ? std::u16string() : name;
}

// Binds once per window. Any failure before the bind is shown in SB and
// leaves "接続" enabled for another try; nothing is sent then.
void ChatWindow::CBind_Click() {
  if (bound_ || looking_up_) return;
  const std::u16string now = FormatDateTime(clock_->Now());
  std::vector<std::u16string> notices = {kSeparatorLine, JoinNotice(handle_, now), kSeparatorLine};
  for (const auto& text : notices) {
    Datagram d = DatagramOf(text);
    if (!d.ok()) return ShowError(d.error);
  }
  const ChatPorts ports = PortsFor(OSvr.get_active());
  // The peer's name is looked up without blocking: the window stays usable
  // and 接続 waits for the answer.
  looking_up_ = true;
  CBind.set_sensitive(false);
  Winsock->SetRemote(GetText(THost), ports.remote, [this, ports, notices](const ChatError& e) {
    looking_up_ = false;
    if (!e.ok()) {
      CBind.set_sensitive(true);
      return ShowError(e);
    }
    if (ChatError b = Winsock->Bind(ports.local); !b.ok()) {
      CBind.set_sensitive(true);
      return ShowError(b);
    }
    peer_address_ = Winsock->RemoteAddress();
    peer_port_ = ports.remote;
    bound_ = true;
    for (const auto& text : notices) {
      if (!SendMessage(text)) break;
    }
  });
}

// Enter sends the typed line as one datagram and then lists it. When it
// cannot be sent, the reason goes to SB and the line stays in the box.
void ChatWindow::TInput_KeyPress(int KeyAscii) {
  if (KeyAscii != kEnterKey) return;
  const std::u16string text = GetText(TInput);
  if (text.empty()) return;
  if (!bound_) return ShowError({ChatError::Kind::kNotBound, 0, u""});
  const std::u16string line = ChatLine(handle_, text);
  if (!SendMessage(line)) return;
  AppendItem(line);
  TInput.set_text("");
}

// Only the peer's datagrams are shown, each whole as one item: from its
// address and the port its role binds.
void ChatWindow::Winsock_DataArrival(const std::string& datagram, const std::u16string& sender,
                                     int sender_port) {
  if (!bound_ || sender != peer_address_ || sender_port != peer_port_) return;
  AppendItem(DecodeCp932(datagram));
}

void ChatWindow::Winsock_Error(const std::u16string& Description) {
  SB.set_text(ToUtf8(Description));
}

void ChatWindow::Command1_Click() {
  lb_model_->splice(0, lb_model_->get_n_items(), {});
  lb_pending_.clear();
  lb_items_.clear();
  lb_items_.shrink_to_fit();
  // The texts and the rows' layouts just freed go back to the system, not
  // only to the allocator's free lists.
  malloc_trim(0);
}

void ChatWindow::Command2_Click() { TInput.set_text(""); }

// Skip-and-continue: every send is tried, no failure is reported, and the
// window closes in any case.
void ChatWindow::CClose_Click() {
  const std::u16string now = FormatDateTime(clock_->Now());
  for (const auto& text : {std::u16string(kSeparatorLine), LeaveNotice(handle_, now),
                           std::u16string(kSeparatorLine)}) {
    Datagram d = DatagramOf(text);
    if (d.ok()) Winsock->Send(d.bytes);
  }
  close();
}

void ChatWindow::ShowError(const ChatError& error) {
  Winsock_Error(ChatErrorText(error, program_path_));
}

bool ChatWindow::SendMessage(const std::u16string& text) {
  Datagram d = DatagramOf(text);
  ChatError e = d.ok() ? Winsock->Send(d.bytes) : d.error;
  if (!e.ok()) ShowError(e);
  return e.ok();
}

// A flood of datagrams costs one change of the list per burst, not one per
// datagram.
void ChatWindow::AppendItem(const std::u16string& text) {
  lb_items_.push_back(text);
  if (lb_items_.size() > kMaxItems) lb_items_.pop_front();
  lb_pending_.push_back(ToUtf8(RowText(text)));
  if (lb_pending_.size() > kMaxItems) lb_pending_.pop_front();
  if (!lb_flush_.connected()) {
    lb_flush_ = Glib::signal_idle().connect([this] {
      FlushItems();
      return false;
    });
  }
}

void ChatWindow::FlushItems() {
  lb_flush_.disconnect();
  const std::size_t shown = lb_model_->get_n_items();
  const std::size_t total = shown + lb_pending_.size();
  const std::size_t drop = total > kMaxItems ? total - kMaxItems : 0;  // at most `shown`
  if (drop > 0) lb_model_->splice(0, static_cast<guint>(drop), {});
  std::vector<Glib::ustring> added(lb_pending_.begin(), lb_pending_.end());
  lb_pending_.clear();
  lb_model_->splice(static_cast<guint>(shown - drop), 0, added);
}

}  // namespace mirune
