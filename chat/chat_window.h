// SPDX-License-Identifier: GPL-3.0-or-later
// formChat: two readers exchange text lines as UDP datagrams. The calling
// side (OSvr selected) binds port 1001 and sends to 1002, the answering side
// the other way round. Only datagrams from the peer's address and its
// role's port are shown; LB keeps the newest 10,000.
#pragma once

#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/entry.h>
#include <gtkmm/fixed.h>
#include <gtkmm/label.h>
#include <gtkmm/listview.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/stringlist.h>
#include <gtkmm/window.h>

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "common/datetime.h"
#include "core/datagram_socket.h"
#include "core/focus_chain.h"
#include "core/layout.h"
#include "core/poster_settings.h"

namespace mirune {

class ChatWindow : public Gtk::Window {
 public:
  // `poster` holds the poster name; `program_path` (the port helper) is
  // named in the advice when a port is refused.
  ChatWindow(std::shared_ptr<const PosterSettings> poster, std::shared_ptr<const Clock> clock,
             std::unique_ptr<DatagramSocket> socket, std::u16string program_path);
  ~ChatWindow() override;

  void Form_Load();
  void CBind_Click();
  void TInput_KeyPress(int KeyAscii);
  void Winsock_DataArrival(const std::string& datagram, const std::u16string& sender,
                           int sender_port);
  void Winsock_Error(const std::u16string& Description);
  void Command1_Click();
  void Command2_Click();
  void CClose_Click();

  // The poster name as the poster details held it at load; empty while it
  // was the placeholder.
  const std::u16string& handle() const { return handle_; }
  // LB holds at most this many items; the oldest go first.
  static constexpr std::size_t kMaxItems = 10000;
  // The texts of LB's items, first to last, exactly as received or sent.
  std::vector<std::u16string> LBItems() const { return {lb_items_.begin(), lb_items_.end()}; }
  // What LB shows, one string per item (a NUL shown as a visible symbol).
  // Items that arrive together reach it together, once the main loop runs.
  const Glib::RefPtr<Gtk::StringList>& LBModel() const { return lb_model_; }
  bool bound() const { return bound_; }
  // True while the peer's name is being looked up after 接続.
  bool looking_up() const { return looking_up_; }

  Gtk::Label Label1, Label2, Label3, Label4;
  Gtk::Entry THost;
  Gtk::CheckButton OSvr;
  Gtk::Button CBind;
  Gtk::DrawingArea Image1;
  // One row per item, drawn by recycled labels over lb_model_.
  Gtk::ListView LB;
  Gtk::Button Command1, Command2;
  Gtk::Entry TInput;
  Gtk::Button CClose;
  Gtk::Label SB;

 private:
  void BuildControls();
  void Describe();
  void ShowError(const ChatError& error);
  // Sends one message as one datagram; a failure is shown and returned.
  bool SendMessage(const std::u16string& text);
  void AppendItem(const std::u16string& text);
  // Brings lb_model_ up to lb_items_: drops its oldest and appends the
  // pending texts, in one change each.
  void FlushItems();

  std::shared_ptr<const PosterSettings> poster_;
  std::shared_ptr<const Clock> clock_;
  std::unique_ptr<DatagramSocket> Winsock;
  std::u16string program_path_;

  std::u16string handle_;
  bool bound_ = false;
  bool looking_up_ = false;
  std::u16string peer_address_;  // the peer's numeric address, from "接続"
  int peer_port_ = 0;            // the port the peer's role binds
  std::deque<std::u16string> lb_items_;
  Glib::RefPtr<Gtk::StringList> lb_model_;
  std::deque<Glib::ustring> lb_pending_;  // display texts not yet in lb_model_
  sigc::connection lb_flush_;

  Gtk::Fixed fixed_;
  std::unique_ptr<FocusChain> focus_chain_;
  Gtk::ScrolledWindow lb_scroll_;
  // OSvr's hidden partner: in a group an active option button cannot be
  // switched off by clicking it again.
  Gtk::CheckButton osvr_group_;
  // Lays the window out again when the desktop's text DPI changes.
  FollowDesktopDpi follow_dpi_{*this};
};

}  // namespace mirune
