// SPDX-License-Identifier: GPL-3.0-or-later
// The port helper and the reader talk over a Unix stream socket that is the
// helper's standard input. The helper is started as
//   mirune-bind-helper <port>
// binds a UDP socket to <port> on all IPv4 addresses (only the chat's ports
// 1001 and 1002) and answers with one int32: 0 with the bound socket's
// descriptor attached (SCM_RIGHTS), or the errno of the failure.
#pragma once

#include <cstdint>

namespace mirune {

inline constexpr int kHelperPorts[] = {1001, 1002};
// Exit status of the helper for a refused request (a port other than the
// chat's, or no socket to answer on).
inline constexpr int kHelperRefused = 2;

inline bool HelperMayBind(long port) {
  for (int p : kHelperPorts) {
    if (port == p) return true;
  }
  return false;
}

using HelperReply = std::int32_t;

}  // namespace mirune
