// DatagramSocket over a non-blocking IPv4 UDP Gio::Socket, watched on the
// default main context.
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
  GioDatagramSocket() = default;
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

  Glib::RefPtr<Gio::Socket> socket_;
  Glib::RefPtr<Gio::InetSocketAddress> remote_;
  std::u16string remote_address_;
  sigc::connection watch_;
  // Cancelled when the socket goes or a new lookup starts.
  Glib::RefPtr<Gio::Cancellable> lookup_;
};

}  // namespace mirune
