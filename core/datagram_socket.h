// The chat's transport: one UDP socket that sends whole datagrams to one
// peer and reports every datagram that arrives on its port, with the
// sender's address and port. Events arrive on the main loop.
#pragma once

#include <sigc++/signal.h>

#include <string>

#include "core/chat_error.h"

namespace mirune {

class DatagramSocket {
 public:
  virtual ~DatagramSocket() = default;

  // Resolves `host` once to a numeric IPv4 address and keeps it with `port`
  // as the destination of Send.
  virtual ChatError SetRemote(const std::u16string& host, int port) = 0;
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
