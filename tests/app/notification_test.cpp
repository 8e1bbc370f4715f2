// SPDX-License-Identifier: GPL-3.0-or-later
// The update watch's notifications as the main window wires them.
#include "app/desktop_notifier.h"
#include "core/search_query.h"
#include "tests/app/app_fixture.h"
#include "tests/fakes/gtk_test_util.h"
#include "tests/fakes/poster.h"

namespace mirune::testing {
namespace {

class NotificationTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    WriteStandardSettings();
    CreateReadLog();
    notifications_ = &sink_;
    Start();
  }
  // One check of `room` by the watch, answering `page`.
  void Check(int room, const std::u16string& page) {
    const std::u16string today = FormatDateTime(clock_.now);
    fetch_.pages[ComposeSearchQuery(addresses_.BbsBaseUrl, kRoomTable[room].key, today, today)] =
        page;
    window_->state().update_counter = static_cast<std::int16_t>(room);
    window_->watch().timUpdate_Timer();
  }
  FakeNotifications sink_;
};

TEST_F(NotificationTest, RedRoomIsAnnouncedUntilItsButtonClearsIt) {
  constexpr int kUbe = 1;
  Check(kUbe, u"●first");
  Check(kUbe, u"●second");
  EXPECT_EQ(sink_.rooms, std::vector<int>{kUbe});
  Click(window_->button(kRoomTable[kUbe].button));
  Check(kUbe, u"●third");
  EXPECT_EQ(sink_.rooms, (std::vector<int>{kUbe, kUbe}));
}

TEST_F(NotificationTest, ActiveMainWindowGetsNone) {
  sink_.active = true;
  Check(4, u"●rail");
  EXPECT_EQ(window_->controls().shpChk[4]->fill(), kRed);
  EXPECT_TRUE(sink_.rooms.empty());
}

// The application's actions of a running window: the one a notification
// activates brings the window forward; "end" runs the 終了 button.
class ApplicationActionsTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    WriteStandardSettings();
    CreateReadLog();
    app_ = Gtk::Application::create("io.github.mirune.Mirune.Tests",
                                    Gio::Application::Flags::NON_UNIQUE);
    ASSERT_TRUE(app_->register_application());
    Start();
  }
};

TEST_F(ApplicationActionsTest, NotificationActionPresentsTheMainWindow) {
  ASSERT_FALSE(window_->get_visible());
  ASSERT_TRUE(app_->has_action(DesktopNotifier::kPresentAction));
  app_->activate_action(DesktopNotifier::kPresentAction);
  EXPECT_TRUE(window_->get_visible());
  // Without a session bus the notifier sends nothing, and says so.
  DesktopNotifier(*window_, app_).RoomHasNewPosts(2);
}

TEST_F(ApplicationActionsTest, EndActionClosesAndSavesLikeTheButton) {
  window_->present();
  testing::SetPosterField(window_->state(), &PosterFields::handle, u"hanako");
  bool destroyed = false;
  window_->signal_destroy().connect([&] { destroyed = true; });
  app_->activate_action("end");
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(ReadBytes("mirune.ini").substr(0, 8), "hanako\r\n");
  // The actions go with the window.
  window_.reset();
  EXPECT_FALSE(app_->has_action("end"));
  EXPECT_FALSE(app_->has_action(DesktopNotifier::kPresentAction));
}

// Without an application (and so without a session bus) the desktop's
// notifier has nobody to tell, and says so instead of failing.
TEST(DesktopNotifierTest, WithoutApplicationNothingIsSent) {
  Gtk::Window window;
  DesktopNotifier notifier(window, {});
  EXPECT_FALSE(notifier.MainWindowActive());
  notifier.RoomHasNewPosts(0);
  notifier.RoomHasNewPosts(kRoomCount);  // out of range: ignored
}

}  // namespace
}  // namespace mirune::testing
