// SPDX-License-Identifier: GPL-3.0-or-later
// The chat's transport: one UDP socket that sends whole datagrams to one
// peer and reports every datagram that arrives on its port, with the
// sender's address and port. Events arrive on the main loop.
#pragma once

#include <sigc++/signal.h>

#include <functional>
#include <string>

#include "core/chat_error.h"

namespace mirune {

class DatagramSocket {
 public:
  virtual ~DatagramSocket() = default;

  // Resolves `host` once to a numeric IPv4 address and keeps it with `port`
  // as the destination of Send. A name is looked up without blocking the
  // main loop: `done` gets the outcome on the main thread (at once for a
  // numeric address or an empty host), and never runs after the socket has
  // gone.
  virtual void SetRemote(const std::u16string& host, int port,
                         std::function<void(const ChatError&)> done) = 0;
  // The peer's numeric address from the last successful SetRemote.
  virtual std::u16string RemoteAddress() const = 0;
  // Binds the local port (all local addresses); arrivals start.
  virtual ChatError Bind(int port) = 0;
  // Sends `bytes` as one datagram to the remote host and port, whole or not
  // at all.
  virtual ChatError Send(const std::string& bytes) = 0;

  // (datagram bytes, sender's numeric address, sender's port)
  using ArrivalSignal = sigc::signal<void(const std::string&, const std::u16string&, int)>;
  using ErrorSignal = sigc::signal<void(const ChatError&)>;
  ArrivalSignal& signal_arrival() { return arrival_; }
  ErrorSignal& signal_error() { return error_; }

 protected:
  ArrivalSignal arrival_;
  ErrorSignal error_;
};

}  // namespace mirune
