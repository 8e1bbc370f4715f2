// SPDX-License-Identifier: GPL-3.0-or-later
#include "watch/watch_part.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/file_write.h"
#include "common/text_lines.h"
#include "core/gtk_text.h"
#include "core/search_query.h"
#include "tests/fakes/gtk_test_util.h"
#include "tests/fakes/main_fixture.h"
#include "watch/update_log.h"

namespace mirune {
namespace {

using testing::FakeNotifications;
using testing::MainFixture;

// Builds a WatchPart over MainFixture's fake clock, fetcher, controls and state. The log folder
// must exist before a tick can save the update log.
class WatchPartTest : public ::testing::Test {
 protected:
  // part is declared after f, so f is constructed first and its context is ready when part takes
  // it. Reordering the members would break this.
  WatchPartTest() : part(f.context()) {
    std::filesystem::create_directories(f.path("log"));
    part.Build(f.fixed);
    f.state.update = true;  // what a normal start-up leaves
  }

  // Dates come from the fake clock, so this query matches the one the part composes for the same
  // day, with today as both ends.
  std::u16string Today() const { return FormatDateTime(f.clock.now); }
  std::u16string QueryOf(int room) const {
    return ComposeSearchQuery(f.addresses.BbsBaseUrl, kRoomTable[room].key, Today(), Today());
  }
  // This is what LoadUpdateLog fills into every room the watch has not yet stored.
  std::u16string LogPathText() const { return FromUtf8(UpdateLogPath(f.state.Path_Name)); }
  std::vector<std::u16string> LogLines() const {
    return ReadLinesCp932(UpdateLogPath(f.state.Path_Name)).value_or(std::vector<std::u16string>{});
  }
  // Preloads stored fingerprints in the same CP932 CRLF form that SaveUpdateLog writes.
  void WriteLog(const std::vector<std::u16string>& lines) {
    ASSERT_EQ(WriteTextCp932(UpdateLogPath(f.state.Path_Name), JoinLinesCrLf(lines)),
              TextWriteResult::kOk);
  }
  // kRed marks a detected change; kDarkBlue is the cleared or unchanged colour.
  Rgb Indicator(int room) const { return f.controls.shpChk[room]->fill(); }

  MainFixture f{"watch"};
  WatchPart part;
};

// Ten ticks from a first run (no update log yet): mono first, the other
// rooms in order, the idle ninth tick, mono again on the tenth.
TEST_F(WatchPartTest, TenTicksRunTheCycle) {
  // Each room's page yields a 20-unit fingerprint: the mark plus 19 units. For mono this is "●新着
  // mono 2001/01/15 ", ending in the space before "9:00".
  for (int k = 0; k < kRoomCount; ++k) {
    f.fetch.pages[QueryOf(k)] = u"<html><body>" + std::u16string(kRoomTable[k].key) + u"<p>●新着 " +
                                std::u16string(kRoomTable[k].key) + u" 2001/01/15 9:00";
  }
  const struct {
    int room;  // -1: the idle tick
    std::u16string message, fingerprint;
    bool turns_red;
  } ticks[] = {
      {0, u"ｍｏｎｏ熱チェックしました", u"●新着 mono 2001/01/15 ", true},
      {1, u"宇部チェックしました", u"●新着 ube 2001/01/15 9", true},
      {2, u"下熱チェックしました", u"●新着 shimonoseki 2001", true},
      {3, u"韓国熱チェックしました", u"●新着 korea 2001/01/15", true},
      {4, u"鉄分チェックしました", u"●新着 rail 2001/01/15 ", true},
      {5, u"彦熱チェックしました", u"●新着 hikoshima 2001/0", true},
      {6, u"平家物語チェックしました", u"●新着 heike 2001/01/15", true},
      {7, u"防府熱チェックしました", u"●新着 hofu 2001/01/15 ", true},
      {-1, u"防府熱チェックしました", u"", false},
      {0, u"ｍｏｎｏ熱チェックしました", u"●新着 mono 2001/01/15 ", false},
  };
  const std::u16string base_surl = f.addresses.BbsBaseUrl + u"program/search_exec.php3?";
  // Models the whole log: every line is the log's path at first, then updated per tick and
  // compared in full after each one.
  std::vector<std::u16string> stored(kRoomCount, LogPathText());
  std::vector<Rgb> colours(kRoomCount, kDarkBlue);
  for (int t = 0; t < 10; ++t) {
    SCOPED_TRACE("tick " + std::to_string(t + 1));
    const int room = ticks[t].room;
    if (t == 8) {
      // The idle tick still reads the log and writes it back whole.
      WriteLog({ticks[0].fingerprint, u"b", u"c"});
      // Mirrors the loader's padding: lines four to eight repeat the last line read, "c".
      stored = {ticks[0].fingerprint, u"b", u"c", u"c", u"c", u"c", u"c", u"c"};
    }
    if (t == 9) {
      // Clearing mono lets tick ten show that its unchanged answer, equal to the line written
      // before tick nine, does not turn it red again.
      f.controls.shpChk[0]->set_fill(kDarkBlue);  // as the room button does
      colours[0] = kDarkBlue;
    }
    const std::size_t requests_before = f.fetch.requests.size();
    const int reads_before = f.clock.reads;

    part.timUpdate_Timer();

    // Every tick reads the clock exactly once, the idle one included.
    EXPECT_EQ(f.clock.reads, reads_before + 1);
    // The counter runs 0 to 8 and wraps. Rooms 0 to 7 take ticks one to eight, counter 8 is idle,
    // and (8 + 1) % 9 brings it back to 0.
    EXPECT_EQ(f.state.update_counter, (t + 1) % 9);
    EXPECT_EQ(GetText(*f.controls.Text6), ticks[t].message);
    if (room < 0) {
      // The idle tick sends no request and resets surl to the bare search address. Its message
      // still shows the previous room's text.
      EXPECT_EQ(f.fetch.requests.size(), requests_before);
      EXPECT_EQ(f.state.surl, base_surl);
    } else {
      ASSERT_EQ(f.fetch.requests.size(), requests_before + 1);
      EXPECT_EQ(f.fetch.requests.back(), QueryOf(room));
      EXPECT_EQ(f.state.surl, QueryOf(room));
      // Setting the stored value on every room tick also covers tick ten, where the value written
      // is the same one.
      stored[room] = ticks[t].fingerprint;
      if (ticks[t].turns_red) colours[room] = kRed;
    }
    EXPECT_EQ(LogLines(), stored);
    for (int k = 0; k < kRoomCount; ++k) EXPECT_EQ(Indicator(k), colours[k]) << k;
  }
  // The tenth tick found mono unchanged: same answer as its first examination.
  EXPECT_EQ(Indicator(0), kDarkBlue);
}

// mono's query has no served page, so the one request fails. The log and indicator stay as they
// were, while the message and counter still advance.
TEST_F(WatchPartTest, FailedFetchChangesNothingButTheMessage) {
  WriteLog({u"●old", u"b", u"c", u"d", u"e", u"f", u"g", u"h"});
  part.timUpdate_Timer();  // mono's address is not served: the fetch fails
  EXPECT_EQ(f.fetch.requests.size(), 1u);
  EXPECT_EQ(Indicator(0), kDarkBlue);
  EXPECT_EQ(LogLines(),
            (std::vector<std::u16string>{u"●old", u"b", u"c", u"d", u"e", u"f", u"g", u"h"}));
  EXPECT_EQ(GetText(*f.controls.Text6), u"ｍｏｎｏ熱チェックしました");
  EXPECT_EQ(f.state.update_counter, 1);
}

// Each pass clears korea's indicator and points the counter back at it, so the colour reflects
// only that pass. A repeated answer stays blue. An erased page fails the fetch and keeps "●two".
TEST_F(WatchPartTest, ChangesAreReportedOnceAndTheNewestIsKept) {
  f.state.update_counter = 3;  // korea
  const std::u16string answers[] = {u"●one", u"●one", u"●two", u"", u"●two"};
  const Rgb colours[] = {kRed, kDarkBlue, kRed, kDarkBlue, kDarkBlue};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    if (answers[i].empty()) {
      f.fetch.pages.erase(QueryOf(3));
    } else {
      f.fetch.pages[QueryOf(3)] = answers[i];
    }
    f.controls.shpChk[3]->set_fill(kDarkBlue);
    f.state.update_counter = 3;
    part.timUpdate_Timer();
    EXPECT_EQ(Indicator(3), colours[i]);
    EXPECT_EQ(LogLines().at(3), i < 2 ? u"●one" : u"●two");
  }
}

// A change found while the room is already red leaves it red, and the log holds the newer
// fingerprint.
TEST_F(WatchPartTest, SecondChangeWhileRedKeepsRedAndStoresTheNewer) {
  f.fetch.pages[QueryOf(1)] = u"●first";
  f.state.update_counter = 1;
  part.timUpdate_Timer();
  ASSERT_EQ(Indicator(1), kRed);
  f.fetch.pages[QueryOf(1)] = u"●second";
  f.state.update_counter = 1;
  part.timUpdate_Timer();
  EXPECT_EQ(Indicator(1), kRed);
  EXPECT_EQ(LogLines().at(1), u"●second");
}

// With no log yet, the first tick creates it. mono's line holds its fingerprint "●mono's first
// answer" (20 units), and the other lines hold the log's path.
TEST_F(WatchPartTest, FirstTickWithoutLogWritesEightLines) {
  const std::string log = UpdateLogPath(f.state.Path_Name);
  ASSERT_FALSE(std::filesystem::exists(log));
  f.fetch.pages[QueryOf(0)] = u"<html>●mono's first answer is long";
  part.timUpdate_Timer();
  std::vector<std::u16string> expected(kRoomCount, LogPathText());
  expected[0] = u"●mono's first answer";
  EXPECT_EQ(LogLines(), expected);
  EXPECT_EQ(Indicator(0), kRed);
}

TEST_F(WatchPartTest, FingerprintWithLineBreakSurvivesTheNextTick) {
  // The fingerprint is "●2001/01/15\r\nnew\r\npo", which holds two CRLFs. Escaping keeps the log
  // at eight lines and lets the next tick read back the equal value, so the repeat is no change.
  f.fetch.pages[QueryOf(0)] = u"<p>●2001/01/15\r\nnew\r\npost</p>";
  part.timUpdate_Timer();
  ASSERT_EQ(Indicator(0), kRed);
  EXPECT_EQ(LogLines().size(), 8u);
  f.controls.shpChk[0]->set_fill(kDarkBlue);
  f.state.update_counter = 0;
  part.timUpdate_Timer();
  EXPECT_EQ(Indicator(0), kDarkBlue);
}

// Saving fails once the log folder is gone. The tick still turns mono red and advances the message
// and counter, and it creates no folder.
TEST_F(WatchPartTest, MissingLogFolderLeavesNothingStored) {
  std::filesystem::remove_all(f.path("log"));
  f.fetch.pages[QueryOf(0)] = u"●answer";
  part.timUpdate_Timer();
  EXPECT_EQ(Indicator(0), kRed);
  EXPECT_EQ(GetText(*f.controls.Text6), u"ｍｏｎｏ熱チェックしました");
  EXPECT_EQ(f.state.update_counter, 1);
  EXPECT_FALSE(std::filesystem::exists(f.path("log")));
}

// cmdUpdate toggles the update flag together with the timer, and Shape10 turns light cyan when on
// and blue when off. Switching off leaves the counter as it was.
TEST_F(WatchPartTest, SwitchOffAndOnAfterNormalStart) {
  ASSERT_TRUE(part.timUpdate_Enabled());
  ASSERT_EQ(part.Shape10_fill(), kLightCyan);
  f.state.update_counter = 5;

  testing::Click(part.cmdUpdate());
  EXPECT_FALSE(f.state.update);
  EXPECT_FALSE(part.timUpdate_Enabled());
  EXPECT_EQ(part.Shape10_fill(), kBlue);
  EXPECT_EQ(f.state.update_counter, 5);

  testing::Click(part.cmdUpdate());
  EXPECT_TRUE(f.state.update);
  EXPECT_TRUE(part.timUpdate_Enabled());
  EXPECT_EQ(part.Shape10_fill(), kLightCyan);
  // Switching on restarts the cycle at mono.
  EXPECT_EQ(f.state.update_counter, 0);
}

// A start-up without settings file stops before the watch flag is set: the
// timer runs with update at 0.
TEST_F(WatchPartTest, SwitchAfterStartWithoutSettingsFile) {
  f.state.update = false;
  f.state.update_counter = 4;

  testing::Click(part.cmdUpdate());
  EXPECT_TRUE(f.state.update);
  EXPECT_TRUE(part.timUpdate_Enabled());
  EXPECT_EQ(part.Shape10_fill(), kLightCyan);
  // Here too, switching on resets the counter to 0 whatever it held.
  EXPECT_EQ(f.state.update_counter, 0);

  testing::Click(part.cmdUpdate());
  EXPECT_FALSE(f.state.update);
  EXPECT_FALSE(part.timUpdate_Enabled());
  EXPECT_EQ(part.Shape10_fill(), kBlue);
}

// Each pass first sets a 1999 value, so a box edit that failed to reach last_access would show.
// Malformed and empty texts go through LastAccess::FromText as well.
TEST_F(WatchPartTest, LastAccessBoxEditsGoIntoLastAccess) {
  ASSERT_EQ(f.controls.textLast_Access, &part.textLast_Access());
  const std::u16string texts[] = {u"2001/01/20 9:05:03", u"2001/01/20 9:05:0", u"きのう", u""};
  for (const auto& t : texts) {
    f.state.last_access = LastAccess::FromDateTime({1999, 1, 1, 0, 0, 0});
    SetText(part.textLast_Access(), t);
    EXPECT_EQ(f.state.last_access, LastAccess::FromText(t));
  }
}

// Expected positions are x and y within the fixed container, checked together with each widget's
// name.
TEST_F(WatchPartTest, ControlsSitInTheRightHandColumn) {
  const struct {
    Gtk::Widget& widget;
    const char* name;
    double x, y;
  } cases[] = {
      {part.cmdUpdate(), "cmdUpdate", 888, 208},
      {part.Shape10(), "Shape10", 888, 233},
      {part.textLast_Access(), "textLast_Access", 800, 176},
  };
  for (const auto& c : cases) {
    double x = 0, y = 0;
    testing::ChildPosition(GTK_WIDGET(f.fixed.gobj()), c.widget.gobj(), x, y);
    EXPECT_EQ(c.widget.get_name(), c.name);
    EXPECT_EQ(x, c.x) << c.name;
    EXPECT_EQ(y, c.y) << c.name;
  }
  EXPECT_EQ(part.cmdUpdate().get_label(), "更新告知");
}

class WatchNotificationTest : public WatchPartTest {
 protected:
  // Notifications go to the fake sink, which records each announced room index in order.
  WatchNotificationTest() { part.set_notifications(&sink); }
  // One check of `room` answering `page`.
  void Check(int room, const std::u16string& page) {
    f.fetch.pages[QueryOf(room)] = page;
    f.state.update_counter = static_cast<std::int16_t>(room);
    part.timUpdate_Timer();
  }
  FakeNotifications sink;
};

// Only a room going from not red to red while the window is inactive is announced.
TEST_F(WatchNotificationTest, RoomTurningRedWhileInactiveIsAnnouncedOnce) {
  sink.active = false;
  Check(3, u"●first");
  ASSERT_EQ(Indicator(3), kRed);
  EXPECT_EQ(sink.rooms, std::vector<int>{3});
  // Still red: a newer post is stored but not announced again.
  Check(3, u"●second");
  EXPECT_EQ(Indicator(3), kRed);
  EXPECT_EQ(LogLines().at(3), u"●second");
  EXPECT_EQ(sink.rooms, std::vector<int>{3});
  // Unchanged answer: nothing.
  Check(3, u"●second");
  EXPECT_EQ(sink.rooms, std::vector<int>{3});
}

// While the main window is active, changes still turn rooms red but send nothing.
TEST_F(WatchNotificationTest, NothingIsSentWhileTheMainWindowIsActive) {
  sink.active = true;
  Check(0, u"●mono");
  EXPECT_EQ(Indicator(0), kRed);
  EXPECT_TRUE(sink.rooms.empty());
}

TEST_F(WatchNotificationTest, ClearedIndicatorIsAnnouncedAgain) {
  Check(6, u"●one");
  // The room button (or the list) clears the indicator to dark blue.
  f.controls.shpChk[6]->set_fill(kDarkBlue);
  Check(6, u"●two");
  Check(7, u"●hofu");
  // Clearing room 6 lets its next change be announced again, and rooms are recorded in the order
  // they turned red.
  EXPECT_EQ(sink.rooms, (std::vector<int>{6, 6, 7}));
}

TEST_F(WatchNotificationTest, FailedFetchAnnouncesNothing) {
  WriteLog({u"a", u"b", u"●old", u"d", u"e", u"f", u"g", u"h"});
  f.state.update_counter = 2;
  // A failed fetch leaves the indicator unchanged, so nothing is announced.
  part.timUpdate_Timer();  // no page for the query: the fetch fails
  EXPECT_EQ(Indicator(2), kDarkBlue);
  EXPECT_TRUE(sink.rooms.empty());
}

}  // namespace
}  // namespace mirune
