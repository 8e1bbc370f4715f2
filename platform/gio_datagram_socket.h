// SPDX-License-Identifier: GPL-3.0-or-later
// DatagramSocket over a non-blocking IPv4 UDP Gio::Socket, watched on the
// default main context. A port the reader may not bind itself (below 1024,
// for an ordinary user) is asked of the port helper, which alone may carry
// the capability to bind it.
#pragma once

#include <giomm/cancellable.h>
#include <giomm/inetsocketaddress.h>
#include <giomm/socket.h>
#include <sigc++/connection.h>

#include <functional>
#include <string>
#include <vector>

#include "core/datagram_socket.h"

namespace mirune {

class GioDatagramSocket : public DatagramSocket {
 public:
  // `helper_path`: the port helper asked when a direct bind is refused
  // (empty: none). `direct_first` false goes to the helper at once.
  explicit GioDatagramSocket(std::string helper_path = {}, bool direct_first = true)
      : helper_path_(std::move(helper_path)), direct_first_(direct_first) {}
  ~GioDatagramSocket() override;
  GioDatagramSocket(const GioDatagramSocket&) = delete;
  GioDatagramSocket& operator=(const GioDatagramSocket&) = delete;

  void SetRemote(const std::u16string& host, int port,
                 std::function<void(const ChatError&)> done) override;
  std::u16string RemoteAddress() const override { return remote_address_; }
  ChatError Bind(int port) override;
  ChatError Send(const std::string& bytes) override;

 private:
  bool OnReadable(Glib::IOCondition condition);
  ChatError UseAddress(const std::vector<Glib::RefPtr<Gio::InetAddress>>& found,
                       const std::u16string& host, int port);
  void Close();
  ChatError BindDirect(int port);
  ChatError BindThroughHelper(int port);

  std::string helper_path_;
  bool direct_first_ = true;
  Glib::RefPtr<Gio::Socket> socket_;
  Glib::RefPtr<Gio::InetSocketAddress> remote_;
  std::u16string remote_address_;
  sigc::connection watch_;
  // Cancelled when the socket goes or a new lookup starts.
  Glib::RefPtr<Gio::Cancellable> lookup_;
};

}  // namespace mirune
