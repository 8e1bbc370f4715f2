// SPDX-License-Identifier: GPL-3.0-or-later
// What may happen while the main window waits for a fetch: input held
// during a list, 読込中止 and Esc cancelling it, a tick put off until the
// fetch ends, the watch switched off mid-check, the window closed
// mid-fetch. The fake fetch answers when the test says.
#include <gtk/gtk.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/gtk_text.h"
#include "tests/app/app_fixture.h"
#include "tests/fakes/gtk_test_util.h"
#include "watch/update_log.h"

namespace mirune::testing {
namespace {

constexpr char16_t kPrompt[] = u"表示したいスレッドをクリックしてください。";

class WaitsTest : public AppTest {
 protected:
  // The window belongs to an application, which holds its keys and "end".
  MainWindow& StartHeld() {
    WriteStandardSettings();
    CreateReadLog();
    if (!app_) {
      app_ = Gtk::Application::create("io.github.mirune.Mirune.WaitsTests",
                                      Gio::Application::Flags::NON_UNIQUE);
      EXPECT_TRUE(app_->register_application());
    }
    MainWindow& w = Start();
    app_->add_window(w);
    fetch_.hold = true;
    fetch_.handler = [](const std::u16string& address) -> std::optional<std::u16string> {
      return u"<html>防熱" + std::u16string(244, u'-') + u"<a href=\"../" +
             address.substr(address.size() - 2) + u".html\">x</a>";
    };
    WriteOldList();
    return w;
  }
  void WriteOldList() { std::ofstream(path("wb1.htm"), std::ios::binary) << "previous list\r\n"; }
  std::u16string TextURL() { return GetText(*window_->controls().textURL); }
  bool RequestFor(std::size_t i, const std::u16string& room) const {
    return i < fetch_.requests.size() &&
           fetch_.requests[i].find(u"room_name=" + room + u"&") != std::u16string::npos;
  }
  // The window's commands (its actions and the application's "end") that
  // are enabled now.
  std::vector<std::string> EnabledCommands() {
    std::vector<std::string> on;
    const std::pair<const char*, GActionGroup*> groups[] = {
        {"win", G_ACTION_GROUP(window_->controls().actions->gobj())},
        {"app", G_ACTION_GROUP(app_->gobj())}};
    for (const auto& [prefix, actions] : groups) {
      gchar** names = g_action_group_list_actions(actions);
      for (gchar** n = names; *n; ++n) {
        const std::string name = *n;
        if (std::string(prefix) == "app" && name != "end") continue;
        if (g_action_group_get_action_enabled(actions, *n)) {
          on.push_back(std::string(prefix) + "." + name);
        }
      }
      g_strfreev(names);
    }
    std::sort(on.begin(), on.end());
    return on;
  }
  // Sends a key to the window's own key handling, as the desktop would.
  bool PressKey(guint keyval) {
    GListModel* controllers = gtk_widget_observe_controllers(GTK_WIDGET(window_->gobj()));
    gboolean handled = FALSE;
    for (guint i = 0; i < g_list_model_get_n_items(controllers); ++i) {
      auto* c = static_cast<GtkEventController*>(g_list_model_get_item(controllers, i));
      const char* name = gtk_event_controller_get_name(c);
      if (name && std::string(name) == "list-wait-keys") {
        g_signal_emit_by_name(c, "key-pressed", keyval, 0u, GdkModifierType(0), &handled);
      }
      g_object_unref(c);
    }
    g_object_unref(controllers);
    return handled;
  }
};

TEST_F(WaitsTest, AListHoldsTheWindowsInputButStopUntilItsAnswerComes) {
  MainWindow& w = StartHeld();
  const std::vector<std::string> enabled = EnabledCommands();
  for (const char* c : {"win.list", "win.back", "win.room-mono", "win.stop", "app.end"}) {
    EXPECT_NE(std::find(enabled.begin(), enabled.end(), c), enabled.end()) << c;
  }
  Click(w.button("cmdList"));

  ASSERT_TRUE(w.listing().ListWaits());
  // Every command but 読込中止 waits, and with it its keys.
  EXPECT_EQ(EnabledCommands(), std::vector<std::string>{"win.stop"});
  const int refreshes = WB1().refresh_calls;
  const std::string settings = ReadBytes("mirune.ini");
  EXPECT_FALSE(PressShortcut(w, "F5"));
  EXPECT_FALSE(PressShortcut(w, "<Control>q"));
  EXPECT_EQ(WB1().refresh_calls, refreshes);
  EXPECT_EQ(ReadBytes("mirune.ini"), settings) << "終了 did not run";
  EXPECT_EQ(fetch_.Waiting(), 1u);
  EXPECT_EQ(TextURL(), u"");  // emptied by the command; the answer is not there yet
  EXPECT_TRUE(w.button("commandStop").is_sensitive());
  for (const char* name : {"cmdList", "cmdRoomMono", "commandBack", "cmdUpdate", "commandEnd"}) {
    EXPECT_FALSE(w.button(name).is_sensitive()) << name;
  }
  EXPECT_TRUE(PressKey(GDK_KEY_a)) << "other keys are swallowed";
  EXPECT_TRUE(w.listing().ListWaits());
  // A second list does not start while one waits.
  w.listing().cmdList_Click();
  EXPECT_EQ(fetch_.requests.size(), 1u);

  ASSERT_TRUE(fetch_.CompleteNext());
  EXPECT_FALSE(w.listing().ListWaits());
  EXPECT_EQ(TextURL(), kPrompt);
  EXPECT_NE(ReadBytes("wb1.htm"), "previous list\r\n");
  EXPECT_EQ(WB1().last_navigation(), FromUtf8(path("wb1.htm")));
  for (const char* name : {"cmdList", "cmdRoomMono", "commandBack", "cmdUpdate", "commandEnd"}) {
    EXPECT_TRUE(w.button(name).is_sensitive()) << name;
  }
  EXPECT_FALSE(PressKey(GDK_KEY_a)) << "keys pass again";
  EXPECT_EQ(EnabledCommands(), enabled);
  EXPECT_TRUE(PressShortcut(w, "F5"));
  EXPECT_EQ(WB1().refresh_calls, refreshes + 1);
}

// While a list waits the pointer reaches 読込中止 only: anywhere else it
// meets the shield over the window.
TEST_F(WaitsTest, AListHoldsThePointerButOnStop) {
  MainWindow& w = StartHeld();
  w.present();
  Pump(std::chrono::milliseconds(100));
  // The control of the layout under the middle of `name`'s place.
  const auto picked = [&](const char* name) {
    graphene_rect_t r;
    EXPECT_TRUE(gtk_widget_compute_bounds(w.find_control(name)->gobj(), GTK_WIDGET(w.gobj()), &r));
    Gtk::Widget* hit = w.pick(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
    while (hit && hit->get_parent() != &w.fixed()) hit = hit->get_parent();
    return hit ? hit->get_name().raw() : std::string();
  };
  const char* held[] = {"cmdRoomMono", "chkSaikin", "textLast_Access", "textIP", "cmdList"};
  for (const char* name : held) EXPECT_EQ(picked(name), name);

  Click(w.button("cmdList"));
  ASSERT_TRUE(w.listing().ListWaits());
  Pump(std::chrono::milliseconds(100));  // the next frame lays the shield out
  EXPECT_EQ(picked("commandStop"), "commandStop");
  for (const char* name : held) EXPECT_EQ(picked(name), "inputShield") << name;

  Click(w.button("commandStop"));
  EXPECT_FALSE(w.listing().ListWaits());
  Pump(std::chrono::milliseconds(100));
  for (const char* name : held) EXPECT_EQ(picked(name), name) << "the shield is gone";
}

TEST_F(WaitsTest, StopOrEscCancelsAWaitingListAndNothingIsWritten) {
  const struct {
    const char* name;
    bool escape;
  } cases[] = {{"読込中止", false}, {"Esc", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MainWindow& w = StartHeld();
    Click(w.button("cmdList"));
    ASSERT_TRUE(w.listing().ListWaits());
    const std::size_t wb1_navigations = WB1().navigations.size();

    if (c.escape) {
      // The held window lets Esc through to 読込中止's action, the one
      // command that stays.
      EXPECT_FALSE(PressKey(GDK_KEY_Escape));
      EXPECT_TRUE(PressShortcut(w, "Escape"));
    } else {
      Click(w.button("commandStop"));
    }

    EXPECT_FALSE(w.listing().ListWaits());
    EXPECT_EQ(fetch_.cancels, 1);
    EXPECT_FALSE(fetch_.CompleteNext()) << "the answer has nowhere to go";
    EXPECT_EQ(TextURL(), u"リストの取得を中止しました。");
    EXPECT_EQ(ReadBytes("wb1.htm"), "previous list\r\n");
    EXPECT_EQ(WB1().navigations.size(), wb1_navigations);
    EXPECT_GE(WB1().stop_calls, 1);
    EXPECT_TRUE(w.button("cmdList").is_sensitive());
    EXPECT_NE(w.state().status, PageOrigin::kList) << "no list page comes to take the flag";
    window_.reset();
    fetch_.requests.clear();
    fetch_.cancels = 0;
  }
}

// A tick that comes while a list waits is put off for one tick's time at
// most: the next tick runs it although the list still waits, and takes its
// place; the one left runs when the waits end. Never lost, never twice.
TEST_F(WaitsTest, TicksDuringAListArePutOffOneTickAtMostNeverLostNeverTwice) {
  MainWindow& w = StartHeld();
  Click(w.button("cmdList"));
  w.watch().timUpdate_Timer();
  EXPECT_EQ(fetch_.requests.size(), 1u) << "the first tick waits for the list";
  EXPECT_EQ(w.watch().TicksPutOff(), 1);
  EXPECT_EQ(w.state().update_counter, 0);

  w.watch().timUpdate_Timer();  // a tick later: the list still waits
  ASSERT_EQ(fetch_.requests.size(), 2u) << "the tick put off runs one tick late";
  EXPECT_TRUE(RequestFor(1, u"mono"));
  EXPECT_EQ(w.watch().TicksPutOff(), 1) << "the new tick takes its place";
  EXPECT_TRUE(w.listing().ListWaits());

  ASSERT_TRUE(fetch_.CompleteNext());  // the list
  EXPECT_EQ(TextURL(), kPrompt);
  EXPECT_EQ(fetch_.requests.size(), 2u) << "the one left waits for mono's check";

  ASSERT_TRUE(fetch_.CompleteNext());  // mono
  EXPECT_EQ(GetText(*w.controls().Text6), u"ｍｏｎｏ熱チェックしました");
  ASSERT_EQ(fetch_.requests.size(), 3u);
  EXPECT_TRUE(RequestFor(2, u"ube"));
  ASSERT_TRUE(fetch_.CompleteNext());  // ube
  EXPECT_EQ(GetText(*w.controls().Text6), u"宇部チェックしました");
  EXPECT_EQ(w.state().update_counter, 2);
  EXPECT_EQ(w.watch().TicksPutOff(), 0);
  EXPECT_EQ(fetch_.requests.size(), 3u);
  EXPECT_EQ(fetch_.Waiting(), 0u);
}

// A list clicked while a tick's check waits does not disturb the tick; a
// tick that comes meanwhile waits for both.
TEST_F(WaitsTest, TickPutOffWhileAnotherTicksCheckWaits) {
  MainWindow& w = StartHeld();
  w.watch().timUpdate_Timer();
  ASSERT_TRUE(w.watch().CheckWaits());
  w.watch().timUpdate_Timer();
  EXPECT_EQ(w.watch().TicksPutOff(), 1);
  EXPECT_EQ(fetch_.requests.size(), 1u);
  ASSERT_TRUE(fetch_.CompleteNext());
  EXPECT_EQ(fetch_.requests.size(), 2u);
  EXPECT_TRUE(RequestFor(1, u"ube"));
  ASSERT_TRUE(fetch_.CompleteNext());
  EXPECT_EQ(w.state().update_counter, 2);
}

TEST_F(WaitsTest, SwitchingTheWatchOffDropsAWaitingCheckAndTicksPutOff) {
  MainWindow& w = StartHeld();
  ASSERT_TRUE(SaveUpdateLog(UpdateLogPath(w.state().Path_Name),
                            UpdateEntries{u"a", u"b", u"c", u"d", u"e", u"f", u"g", u"h"}));
  const std::string log_bytes = ReadBytes("log/update.log");

  w.watch().timUpdate_Timer();  // mono's check waits
  ASSERT_TRUE(w.watch().CheckWaits());
  Click(w.button("cmdUpdate"));  // off
  EXPECT_EQ(w.state().update, 0);
  EXPECT_FALSE(w.watch().CheckWaits());
  EXPECT_EQ(fetch_.cancels, 1);
  EXPECT_FALSE(fetch_.CompleteNext());
  EXPECT_EQ(GetText(*w.controls().Text6), u"");
  EXPECT_EQ(w.controls().shpChk[0]->fill(), kDarkBlue);
  EXPECT_EQ(ReadBytes("log/update.log"), log_bytes);

  // A tick put off behind a list is dropped too.
  Click(w.button("cmdUpdate"));  // on again, from mono
  Click(w.button("cmdList"));
  w.watch().timUpdate_Timer();
  EXPECT_EQ(w.watch().TicksPutOff(), 1);
  w.listing().StopList();
  ASSERT_EQ(fetch_.requests.size(), 3u) << "the stopped list ended, so the tick ran";
  Click(w.button("cmdUpdate"));  // off while that tick's check waits
  Click(w.button("cmdUpdate"));  // on
  Click(w.button("cmdList"));
  w.watch().timUpdate_Timer();
  // The list holds 更新告知's button; its handler runs all the same when the
  // watch is switched off by other means.
  w.watch().cmdUpdate_Click();  // off: the tick put off goes
  EXPECT_EQ(w.watch().TicksPutOff(), 0);
  ASSERT_TRUE(fetch_.CompleteNext());  // the list
  EXPECT_EQ(fetch_.requests.size(), 4u);
  EXPECT_EQ(fetch_.Waiting(), 0u);
}

// Closing while a list or a check waits ends at once, saves the settings
// file as ever and drops the fetches; nothing else is written.
TEST_F(WaitsTest, ClosingMidFetchSavesTheSettingsAndDropsTheFetches) {
  const struct {
    const char* name;
    void (*close)(MainWindow&);
  } cases[] = {
      {"close box", [](MainWindow& w) { w.close(); }},
      {"終了", [](MainWindow& w) { w.commandEnd_Click(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MainWindow& w = StartHeld();
    w.present();
    w.watch().timUpdate_Timer();
    Click(w.button("cmdList"));
    ASSERT_EQ(fetch_.Waiting(), 2u);

    c.close(w);

    EXPECT_EQ(ReadBytes("mirune.ini"),
              EncodeCp932(u"太郎\r\npw\r\ntaro@example.jp\r\nhttp://taro.test/\r\n"
                          u"2001/01/20 9:05:03\r\n")
                  .bytes);
    EXPECT_EQ(fetch_.Waiting(), 0u);
    EXPECT_EQ(fetch_.cancels, 2);
    EXPECT_EQ(ReadBytes("wb1.htm"), "previous list\r\n");
    EXPECT_FALSE(std::filesystem::exists(path("log/update.log")));
    window_.reset();
    fetch_.requests.clear();
    fetch_.cancels = 0;
  }
}

}  // namespace
}  // namespace mirune::testing
