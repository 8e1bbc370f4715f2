// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's notifications for the update watch: one Gio::Notification
// per room through the application; activating it presents the main window
// (the application's action "present-main").
#pragma once

#include <gtkmm/application.h>
#include <gtkmm/window.h>

#include "core/notification_sink.h"

namespace mirune {

class DesktopNotifier : public NotificationSink {
 public:
  // The action a notification activates.
  static constexpr const char* kPresentAction = "present-main";

  DesktopNotifier(Gtk::Window& window, Glib::RefPtr<Gtk::Application> app)
      : window_(window), app_(std::move(app)) {}

  bool MainWindowActive() const override { return window_.is_active(); }
  void RoomHasNewPosts(int room) override;

 private:
  Gtk::Window& window_;
  Glib::RefPtr<Gtk::Application> app_;
};

}  // namespace mirune
