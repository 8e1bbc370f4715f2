// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/gio_datagram_socket.h"

#include <giomm/error.h>
#include <giomm/resolver.h>
#include <giomm/socketsource.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "common/utf.h"
#include "platform/bind_helper_client.h"

namespace mirune {

namespace {

// Any other GLib failure becomes kOther with port 0 and the error's own message as text.
ChatError SystemError(const Glib::Error& e) {
  return {ChatError::Kind::kOther, 0, FromUtf8(e.what())};
}

}  // namespace

GioDatagramSocket::~GioDatagramSocket() {
  // The pending lookup's callback captures this; cancelling it makes the callback return at once
  // instead of touching a destroyed socket.
  if (lookup_) lookup_->cancel();
  Close();
}

void GioDatagramSocket::Close() {
  // The watch goes first, so OnReadable is never called for a socket being closed.
  watch_.disconnect();
  if (socket_) {
    try {
      socket_->close();
    } catch (const Glib::Error& e) {
      // Closing is best effort; the descriptor goes with the object.
      g_debug("chat: the socket did not close cleanly: %s", e.what());
    }
    socket_.reset();
  }
}

void GioDatagramSocket::SetRemote(const std::u16string& host, int port,
                                  std::function<void(const ChatError&)> done) {
  // Only the latest request may answer: an earlier lookup is cancelled, so its done never runs.
  if (lookup_) lookup_->cancel();
  lookup_.reset();
  if (host.empty()) {
    done({ChatError::Kind::kEmptyHost, 0, u""});
    return;
  }
  // A numeric address is taken as it is.
  if (g_hostname_is_ip_address(ToUtf8(host).c_str())) {
    // done runs at once here; for a name it runs later from the main loop. A numeric IPv6 address
    // ends in kHostNotFound, because UseAddress keeps only IPv4.
    std::vector<Glib::RefPtr<Gio::InetAddress>> found{Gio::InetAddress::create(ToUtf8(host))};
    done(UseAddress(found, host, port));
    return;
  }
  // A name is looked up off the main loop; the answer comes back to it.
  Glib::RefPtr<Gio::Cancellable> cancellable = Gio::Cancellable::create();
  lookup_ = cancellable;
  auto resolver = Gio::Resolver::get_default();
  resolver->lookup_by_name_async(
      ToUtf8(host),
      [this, resolver, cancellable, host, port, done](Glib::RefPtr<Gio::AsyncResult>& result) {
        // A cancelled lookup belongs to a socket that has gone (or moved on).
        if (cancellable->is_cancelled()) return;
        std::vector<Glib::RefPtr<Gio::InetAddress>> found;
        try {
          found = resolver->lookup_by_name_finish(result);
        } catch (const Glib::Error& e) {
          g_debug("chat: %s cannot be looked up: %s", ToUtf8(host).c_str(), e.what());
        }
        // Cleared before done runs, so a done that calls SetRemote again keeps the new lookup it
        // starts.
        lookup_.reset();
        // A failed lookup leaves found empty, which UseAddress turns into kHostNotFound for the
        // name asked.
        done(UseAddress(found, host, port));
      },
      cancellable);
}

ChatError GioDatagramSocket::UseAddress(const std::vector<Glib::RefPtr<Gio::InetAddress>>& found,
                                        const std::u16string& host, int port) {
  for (const auto& address : found) {
    if (address && address->get_family() == Gio::SocketFamily::IPV4) {
      remote_ = Gio::InetSocketAddress::create(address, static_cast<guint16>(port));
      remote_address_ = FromUtf8(address->to_string().raw());
      return {};
    }
  }
  return {ChatError::Kind::kHostNotFound, 0, host};
}

ChatError GioDatagramSocket::Bind(int port) {
  Close();
  // Starting from kPermissionDenied makes direct_first_ false go straight to the helper; with no
  // helper path, that error is returned as is.
  ChatError e{ChatError::Kind::kPermissionDenied, port, u""};
  if (direct_first_) e = BindDirect(port);
  // Only a refused permission falls back to the helper; a port in use or any other error is
  // returned without asking it.
  if (e.kind == ChatError::Kind::kPermissionDenied && !helper_path_.empty()) {
    e = BindThroughHelper(port);
  }
  if (!e.ok()) return e;
  watch_ = Gio::signal_socket().connect(sigc::mem_fun(*this, &GioDatagramSocket::OnReadable),
                                        socket_, Glib::IOCondition::IO_IN);
  return {};
}

ChatError GioDatagramSocket::BindDirect(int port) {
  try {
    // Non-blocking, so OnReadable's loop ends on WOULD_BLOCK instead of waiting for the next
    // datagram.
    socket_ = Gio::Socket::create(Gio::SocketFamily::IPV4, Gio::Socket::Type::DATAGRAM,
                                  Gio::Socket::Protocol::UDP);
    socket_->set_blocking(false);
    auto any = Gio::InetAddress::create_any(Gio::SocketFamily::IPV4);
    // No address reuse: a port another program holds must fail here.
    socket_->bind(Gio::InetSocketAddress::create(any, static_cast<guint16>(port)), false);
  } catch (const Gio::Error& e) {
    socket_.reset();
    // Gio::Error derives from Glib::Error, so it must be caught first to map these two codes.
    if (e.code() == Gio::Error::ADDRESS_IN_USE) return {ChatError::Kind::kAddressInUse, port, u""};
    if (e.code() == Gio::Error::PERMISSION_DENIED) {
      return {ChatError::Kind::kPermissionDenied, port, u""};
    }
    return SystemError(e);
  } catch (const Glib::Error& e) {
    socket_.reset();
    return SystemError(e);
  }
  return {};
}

ChatError GioDatagramSocket::BindThroughHelper(int port) {
  // The qualified name calls the free function from bind_helper_client.h, not this member.
  HelperBind b = mirune::BindThroughHelper(helper_path_, port);
  if (b.fd < 0) {
    g_warning("port %d: %s", port, b.detail.c_str());
    if (b.error == EADDRINUSE) return {ChatError::Kind::kAddressInUse, port, u""};
    // Whatever else stopped the helper, the way out is the same: give it
    // the capability (or let ordinary users bind the port).
    return {ChatError::Kind::kPermissionDenied, port, u""};
  }
  try {
    socket_ = Gio::Socket::create_from_fd(b.fd);
    socket_->set_blocking(false);
  } catch (const Glib::Error& e) {
    socket_.reset();
    // The socket did not take the descriptor, so it is closed here, since the caller owns it.
    close(b.fd);
    return SystemError(e);
  }
  g_debug("port %d bound through the port helper", port);
  return {};
}

ChatError GioDatagramSocket::Send(const std::string& bytes) {
  // Sending needs both a bound socket and a remote set by SetRemote; oversized messages are
  // refused before anything is sent.
  if (!socket_ || !remote_) return {ChatError::Kind::kNotBound, 0, u""};
  if (bytes.size() > kMaxDatagramBytes) return {ChatError::Kind::kMessageTooLarge, 0, u""};
  try {
    socket_->send_to(remote_, bytes.data(), bytes.size());
  } catch (const Gio::Error& e) {
    if (e.code() == Gio::Error::MESSAGE_TOO_LARGE)
      return {ChatError::Kind::kMessageTooLarge, 0, u""};
    return SystemError(e);
  } catch (const Glib::Error& e) {
    return SystemError(e);
  }
  return {};
}

bool GioDatagramSocket::OnReadable(Glib::IOCondition) {
  // One byte over the limit, so a datagram longer than kMaxDatagramBytes arrives with
  // kMaxDatagramBytes + 1 bytes and can be told from one exactly at the limit.
  std::vector<char> buffer(kMaxDatagramBytes + 1);
  // Takes every datagram waiting; each one is reported whole.
  while (socket_) {
    Glib::RefPtr<Gio::SocketAddress> from;
    gssize n = 0;
    try {
      n = socket_->receive_from(from, buffer.data(), buffer.size());
    } catch (const Gio::Error& e) {
      // WOULD_BLOCK only means the queue is empty; it ends the loop without being reported.
      if (e.code() != Gio::Error::WOULD_BLOCK) error_.emit(SystemError(e));
      break;
    } catch (const Glib::Error& e) {
      error_.emit(SystemError(e));
      break;
    }
    auto inet = std::dynamic_pointer_cast<Gio::InetSocketAddress>(from);
    // A sender that is not an IPv4/IPv6 socket address is reported with an empty address and port
    // 0.
    std::u16string sender = inet ? FromUtf8(inet->get_address()->to_string().raw()) : u"";
    const int sender_port = inet ? static_cast<int>(inet->get_port()) : 0;
    arrival_.emit(std::string(buffer.data(), static_cast<std::size_t>(n)), sender, sender_port);
  }
  // Returning true keeps the socket watched for the next datagram.
  return true;
}

}  // namespace mirune
