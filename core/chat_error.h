// SPDX-License-Identifier: GPL-3.0-or-later
// The chat transport's limits and errors (pure, no GTK).
#pragma once

#include <cstddef>
#include <string>

namespace mirune {

// The largest payload of one UDP datagram over IPv4.
inline constexpr std::size_t kMaxDatagramBytes = 65507;

// What went wrong with the chat socket or with a message.
struct ChatError {
  enum class Kind {
    kNone,
    kEmptyHost,         // no peer address typed
    kHostNotFound,      // detail: the peer name that does not resolve
    kAddressInUse,      // port: the local port
    kPermissionDenied,  // port: the local port
    kNotBound,          // a line sent before "接続"
    kMessageTooLarge,   // more than one datagram holds
    kUnencodable,       // detail: the character CP932 cannot hold
    kOther,             // detail: the system's description
  };
  Kind kind = Kind::kNone;
  int port = 0;
  std::u16string detail;
  bool ok() const { return kind == Kind::kNone; }
};

}  // namespace mirune
