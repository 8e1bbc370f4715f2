// SPDX-License-Identifier: GPL-3.0-or-later
// The reader's side of the port helper (see bind_helper_protocol.h).
#pragma once

#include <string>

namespace mirune {

struct HelperBind {
  int fd = -1;         // the bound socket, owned by the caller; -1 on failure
  int error = 0;       // errno of the failure (EACCES: the helper lacks the capability)
  std::string detail;  // what went wrong, for the log
};

// Starts the helper at `helper_path` for `port` and waits (at most a few
// seconds) for its answer.
HelperBind BindThroughHelper(const std::string& helper_path, int port);

}  // namespace mirune
