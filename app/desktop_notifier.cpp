// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/desktop_notifier.h"

#include <giomm/notification.h>
#include <giomm/themedicon.h>

#include <string>

#include "common/utf.h"
#include "core/install_layout.h"
#include "core/room_table.h"

namespace mirune {

void DesktopNotifier::RoomHasNewPosts(int room) {
  if (room < 0 || room >= kRoomCount) return;
  const RoomRow& row = kRoomTable[room];
  // Notifications travel over the session bus; without one (or without an
  // application) there is nobody to tell.
  if (!app_ || !app_->is_registered() || !app_->get_dbus_connection()) {
    g_debug("no session bus: new posts in %s not announced", row.caption);
    return;
  }
  auto n = Gio::Notification::create(std::string(row.caption) + "に新しい書き込みがあります");
  n->set_body(std::string("更新告知：") + row.caption + "の部屋に新しい書き込みがあります。");
  n->set_icon(Gio::ThemedIcon::create(MIRUNE_APP_ID));
  n->set_default_action(std::string("app.") + kPresentAction);
  // One notification per room: a newer one replaces the room's older one.
  app_->send_notification("room-" + ToUtf8(row.key), n);
}

}  // namespace mirune
