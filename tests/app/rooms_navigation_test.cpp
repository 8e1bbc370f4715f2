// SPDX-License-Identifier: GPL-3.0-or-later
// The room buttons and the navigation commands of the main window.
#include <cmath>

#include "core/gtk_text.h"
#include "core/layout.h"
#include "core/room_table.h"
#include "tests/app/app_fixture.h"
#include "tests/fakes/gtk_test_util.h"

namespace mirune::testing {
namespace {

// Each test opens the window over the standard settings and an existing read log, so it always
// starts with the Hikoshima room selected, as WindowOpensWithHikoshimaLit checks.
class RoomsTest : public AppTest {
 protected:
  // The base SetUp runs first. The settings and the read log are written before Start(), so both
  // exist when the window opens.
  void SetUp() override {
    AppTest::SetUp();
    WriteStandardSettings();
    CreateReadLog();
    Start();
  }
  MainControls& c() { return window_->controls(); }
  // `i` is a row of kRoomTable. The button is looked up by the name stored in that row, so the row
  // order decides which room a test clicks.
  void ClickRoom(int i) { Click(window_->button(kRoomTable[i].button)); }
  // A banner's place in pixels.
  using Px = std::pair<double, double>;
  // Turns a place given in twips into pixels, to compare with BannerAt; At(12000, 360) is where
  // the selected room's banner stands.
  static Px At(int left, int top) { return {TwipsToPx(left), TwipsToPx(top)}; }
  // Reads the i-th banner image's position inside the window's fixed container, in pixels.
  Px BannerAt(int i) {
    double x = 0, y = 0;
    ChildPosition(GTK_WIDGET(window_->fixed().gobj()), GTK_WIDGET(c().img[i]->gobj()), x, y);
    return {x, y};
  }
  // Counts the Shape bars filled light cyan; after every room click the tests expect exactly one.
  int LitBars() {
    int lit = 0;
    for (ColorBox* bar : c().Shape) lit += bar->fill() == kLightCyan ? 1 : 0;
    return lit;
  }
};

// Row indices into kRoomTable, which also index the per-room Shape, shpChk and img arrays; kRail's
// row has the key u"rail" and kKorea's u"korea".
constexpr int kRail = 4, kHeike = 6, kKorea = 3, kMono = 0;

// At start only the Hikoshima bar is light cyan and every indicator is dark blue. Hikoshima's
// banner stands at 12000 twips and every other banner at 14880, all at top 360.
TEST_F(RoomsTest, WindowOpensWithHikoshimaLit) {
  for (int i = 0; i < kRoomCount; ++i) {
    EXPECT_EQ(c().Shape[i]->fill(), i == kHikoshima ? kLightCyan : kDarkBlue) << i;
    EXPECT_EQ(c().shpChk[i]->fill(), kDarkBlue) << i;
    auto [x, y] = BannerAt(i);
    EXPECT_EQ(x, TwipsToPx(i == kHikoshima ? 12000 : 14880)) << i;
    EXPECT_EQ(y, TwipsToPx(360)) << i;
    EXPECT_EQ(window_->button(kRoomTable[i].button).get_label(), kRoomTable[i].caption);
  }
}

// After a room is left, its banner moves to 15000 twips, not back to the start-up 14880, and the
// same holds for rooms never clicked.
TEST_F(RoomsTest, HeikeThenRailLeavesOnlyRailLit) {
  ClickRoom(kHeike);
  ClickRoom(kRail);
  EXPECT_EQ(LitBars(), 1);
  EXPECT_EQ(c().Shape[kRail]->fill(), kLightCyan);
  EXPECT_EQ(BannerAt(kRail), At(12000, 360));
  EXPECT_EQ(BannerAt(kHeike), At(15000, 360));
  // Every other banner now stands at 15000, the initial 14880 is gone.
  EXPECT_EQ(BannerAt(kMono).first, TwipsToPx(15000));
  EXPECT_EQ(window_->state().para0, u"rail");
  EXPECT_EQ(window_->state().para2, u"http://bbs.test/rail/");
}

// A click turns only the clicked room's indicator back to dark blue and sets para0 to the room's
// key and para2 to its board address.
TEST_F(RoomsTest, ClickClearsOnlyItsOwnRedIndicator) {
  c().shpChk[kKorea]->set_fill(kRed);
  c().shpChk[kMono]->set_fill(kRed);
  ClickRoom(kKorea);
  EXPECT_EQ(c().shpChk[kKorea]->fill(), kDarkBlue);
  EXPECT_EQ(c().shpChk[kMono]->fill(), kRed);
  EXPECT_EQ(window_->state().para0, u"korea");
  EXPECT_EQ(window_->state().para2, u"http://bbs.test/korea/");

  // The current room again: only its indicator changes.
  c().shpChk[kKorea]->set_fill(kRed);
  // Clicking the room that is already current only resets its indicator. The lit bar stays, and no
  // navigation or fetch follows.
  ClickRoom(kKorea);
  EXPECT_EQ(c().shpChk[kKorea]->fill(), kDarkBlue);
  EXPECT_EQ(LitBars(), 1);
  EXPECT_EQ(c().Shape[kKorea]->fill(), kLightCyan);
  // Neither pane moves and nothing is fetched.
  EXPECT_EQ(WB1().navigations.size(), 1u);
  EXPECT_EQ(WB2().navigations.size(), 1u);
  EXPECT_TRUE(fetch_.requests.empty());
}

// Goes through every row in turn, so each click also moves the previous room out of the lit place.
TEST_F(RoomsTest, EveryRoomButtonSelectsItsRow) {
  for (int i = 0; i < kRoomCount; ++i) {
    ClickRoom(i);
    EXPECT_EQ(window_->state().para0, kRoomTable[i].key);
    EXPECT_EQ(c().Shape[i]->fill(), kLightCyan);
    EXPECT_EQ(LitBars(), 1);
    EXPECT_EQ(BannerAt(i).first, TwipsToPx(12000));
  }
}

// Adds the three thread boxes (textMSGNo, txtLastCommentNo, txtAllComment) that back, forward and
// update may blank.
class NavigationTest : public RoomsTest {
 protected:
  void FillThreadBoxes() {
    SetText(*c().textMSGNo, u"200021");
    SetText(*c().txtLastCommentNo, u"12");
    SetText(*c().txtAllComment, u"30");
  }
  std::vector<std::u16string> ThreadBoxes() {
    return {GetText(*c().textMSGNo), GetText(*c().txtLastCommentNo), GetText(*c().txtAllComment)};
  }
  using Boxes = std::vector<std::u16string>;
  // Matches what FillThreadBoxes writes, in ThreadBoxes() order.
  const Boxes kFilled = {u"200021", u"12", u"30"};
};

// Right after start-up, back reaches only WB1 and forward reaches neither pane, so the boxes keep
// their text.
TEST_F(NavigationTest, BackRightAfterStartUpChangesNothing) {
  FillThreadBoxes();
  Click(window_->button("commandBack"));
  EXPECT_EQ(WB1().back_calls, 1);
  EXPECT_EQ(WB2().back_calls, 0);
  EXPECT_EQ(ThreadBoxes(), kFilled);
  Click(window_->button("commandForward"));
  EXPECT_EQ(WB2().forward_calls, 0);
  EXPECT_EQ(ThreadBoxes(), kFilled);
}

// Once WB1 has history, back returns it to the help index and asks WB2 to step back too. With
// nothing in WB2 to undo, the boxes stay filled.
TEST_F(NavigationTest, BackStopsWhenTheLowerPaneHasNoHistory) {
  WB1().Navigate(u"http://bbs.test/hikoshima/200021_30.html");
  FillThreadBoxes();
  Click(window_->button("commandBack"));
  EXPECT_EQ(WB1().LocationURL(), u"file:///help/index.htm");
  EXPECT_EQ(WB2().back_calls, 1);
  EXPECT_EQ(ThreadBoxes(), kFilled);
}

// When both panes step, back writes a single space into all three boxes, while forward blanks only
// the comment count.
TEST_F(NavigationTest, BackBlanksAllThreeBoxesForwardOnlyTheCount) {
  WB1().Navigate(u"http://bbs.test/hikoshima/200021_30.html");
  WB2().Navigate(u"/app/comment.htm");
  FillThreadBoxes();
  Click(window_->button("commandBack"));
  EXPECT_EQ(ThreadBoxes(), (Boxes{u" ", u" ", u" "}));
  FillThreadBoxes();
  Click(window_->button("commandForward"));
  EXPECT_EQ(WB1().LocationURL(), u"http://bbs.test/hikoshima/200021_30.html");
  EXPECT_EQ(WB2().LocationURL(), u"/app/comment.htm");
  EXPECT_EQ(ThreadBoxes(), (Boxes{u"200021", u"12", u" "}));
}

// Update refreshes both panes and, like forward, blanks only the count box.
TEST_F(NavigationTest, UpdateAndStopAskBothPanes) {
  FillThreadBoxes();
  Click(window_->button("commandUpdate"));
  EXPECT_EQ(WB1().refresh_calls, 1);
  EXPECT_EQ(WB2().refresh_calls, 1);
  EXPECT_EQ(ThreadBoxes(), (Boxes{u"200021", u"12", u" "}));
  Click(window_->button("commandStop"));
  EXPECT_EQ(WB1().stop_calls, 1);
  EXPECT_EQ(WB2().stop_calls, 1);
}

// One fixed-page button: its name, the caption it must show, and the address each pane must last
// have been sent to.
struct FixedPageCase {
  const char* button;
  const char* caption;
  std::u16string wb1;  // empty: WB1 stays where it is
  std::u16string wb2;
};

TEST_F(NavigationTest, FixedPageButtons) {
  const FixedPageCase cases[] = {
      {"commandCT", "Rinkaro", u"http://bbs.test/", u"file:///help/index2.htm"},
      {"commandHowtouse", "使い方", u"", u"file:///help/index.htm"},
      {"commandChat2", "使い方", u"file:///help/chat.htm", u"file:///help/white.htm"},
      {"commandSearch", "検索", u"http://search.test/search.htm", u"http://search.test/white.htm"},
  };
  // WB2 is hidden before every click, so Visible() afterwards tells whether that button showed it.
  for (const FixedPageCase& p : cases) {
    SCOPED_TRACE(p.button);
    std::size_t wb1_before = WB1().navigations.size();
    WB2().SetVisible(false);
    Click(window_->button(p.button));
    EXPECT_EQ(window_->button(p.button).get_label(), p.caption);
    // An empty wb1 means the button must not navigate WB1 at all, so its navigation count is
    // compared instead.
    if (p.wb1.empty()) {
      EXPECT_EQ(WB1().navigations.size(), wb1_before);
    } else {
      EXPECT_EQ(WB1().last_navigation(), p.wb1);
    }
    EXPECT_EQ(WB2().last_navigation(), p.wb2);
    // Only the how-to command shows the lower pane.
    EXPECT_EQ(WB2().Visible(), std::string(p.button) == "commandHowtouse");
  }
}

// Each case is (progress, max, expected percent). Halves go to the even percent (1/8 gives 12, 3/8
// gives 38), a full load shows 99, and a zero max or negative progress shows 0.
TEST_F(NavigationTest, ProgressOfTheMainPaneDrivesTheBar) {
  const std::tuple<int32_t, int32_t, int> cases[] = {{50, 200, 25},  {1, 8, 12}, {3, 8, 38},
                                                     {200, 200, 99}, {7, 0, 0},  {-1, 10000, 0}};
  for (auto [p, max, percent] : cases) {
    WB1().ReportProgress(p, max);
    EXPECT_EQ(std::lround(c().ProgressBar1->get_fraction() * 100), percent) << p << "/" << max;
  }
  // The lower pane's progress is not shown.
  WB1().ReportProgress(50, 100);
  // WB2's report comes after WB1's, and the bar still shows WB1's 50.
  WB2().ReportProgress(10, 100);
  EXPECT_EQ(std::lround(c().ProgressBar1->get_fraction() * 100), 50);
}

}  // namespace
}  // namespace mirune::testing
