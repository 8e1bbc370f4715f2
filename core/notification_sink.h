// SPDX-License-Identifier: GPL-3.0-or-later
// Where the update watch tells the desktop that a room has new posts while
// the user is looking elsewhere.
#pragma once

namespace mirune {

class NotificationSink {
 public:
  virtual ~NotificationSink() = default;
  // Whether the main window is the active window; then the red indicator is
  // seen and nothing is sent.
  virtual bool MainWindowActive() const = 0;
  // One notification naming room kRoomTable[room].
  virtual void RoomHasNewPosts(int room) = 0;
};

}  // namespace mirune
