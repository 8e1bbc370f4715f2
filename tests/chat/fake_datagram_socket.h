// SPDX-License-Identifier: GPL-3.0-or-later
// A DatagramSocket that records what the chat window asks of it; a test
// delivers datagrams and errors itself.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/datagram_socket.h"

namespace mirune::testing {

class FakeDatagramSocket : public DatagramSocket {
 public:
  // Hosts that resolve, to their numeric address; any other host fails.
  std::map<std::u16string, std::u16string> hosts = {{u"127.0.0.1", u"127.0.0.1"},
                                                    {u"peer.example", u"192.0.2.7"}};
  std::optional<ChatError> bind_failure;
  std::vector<ChatError> send_failures;  // consumed one per Send, first to last

  // Answers at once, or, with `hold_lookup`, when the test calls
  // CompleteLookup.
  void SetRemote(const std::u16string& host, int port,
                 std::function<void(const ChatError&)> done) override {
    remote_host = host;
    remote_port = port;
    ++lookups;
    if (hold_lookup) {
      held_lookup_ = std::move(done);
      return;
    }
    done(Resolve(host));
  }
  bool CompleteLookup() {
    if (!held_lookup_) return false;
    auto done = std::move(held_lookup_);
    held_lookup_ = nullptr;
    done(Resolve(remote_host));
    return true;
  }
  ChatError Resolve(const std::u16string& host) {
    if (host.empty()) return {ChatError::Kind::kEmptyHost, 0, u""};
    auto it = hosts.find(host);
    if (it == hosts.end()) return {ChatError::Kind::kHostNotFound, 0, host};
    address_ = it->second;
    return {};
  }
  bool hold_lookup = false;
  int lookups = 0;
  std::u16string RemoteAddress() const override { return address_; }
  ChatError Bind(int port) override {
    ++bind_calls;
    if (bind_failure) return *bind_failure;
    bound_port = port;
    return {};
  }
  ChatError Send(const std::string& bytes) override {
    ++send_calls;
    if (!send_failures.empty()) {
      ChatError e = send_failures.front();
      send_failures.erase(send_failures.begin());
      return e;
    }
    if (bound_port == 0 || address_.empty()) return {ChatError::Kind::kNotBound, 0, u""};
    sent.push_back(bytes);
    return {};
  }

  // A datagram from `from`, sent from the port the peer's role binds (the
  // port this side sends to) unless another is given.
  void Deliver(const std::string& bytes, const std::u16string& from, int from_port = 0) {
    arrival_.emit(bytes, from, from_port ? from_port : remote_port);
  }
  void ReportError(const ChatError& e) { error_.emit(e); }

  std::u16string remote_host;
  int remote_port = 0;
  int bound_port = 0;
  int bind_calls = 0;
  int send_calls = 0;
  std::vector<std::string> sent;  // datagrams that left, in order

 private:
  std::function<void(const ChatError&)> held_lookup_;
  std::u16string address_;
};

}  // namespace mirune::testing
