// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/frame.h>
#include <gtkmm/label.h>

#include <string>

#include "core/layout.h"
#include "radio/radio_part.h"
#include "reading/reading_part.h"
#include "tests/fakes/find_widget.h"
#include "tests/fakes/gtk_test_util.h"
#include "tests/fakes/main_fixture.h"

namespace mirune {
namespace {

using testing::Click;
using testing::FakePane;
using testing::Find;
using testing::FindWidget;
using testing::MainFixture;

class RadioPartTest : public ::testing::Test {
 protected:
  // The fixture's member fx_ is declared before part_, so it is built first and its context and
  // layout already exist when part_ is constructed and built into fx_.fixed.
  RadioPartTest() : part_(fx_.context()) { part_.Build(fx_.fixed); }
  // A missing name is reported through EXPECT_NE together with the name, and the test carries on.
  Gtk::Button& button(const std::string& name) {
    auto* b = Find<Gtk::Button>(fx_.fixed, name);
    EXPECT_NE(b, nullptr) << name;
    return *b;
  }
  // Tries button, frame and label in turn, since each keeps its text through a different getter.
  // Any other widget kind yields "<no caption>", which never equals an expected caption.
  std::string Caption(const std::string& name) {
    Gtk::Widget* w = FindWidget(fx_.fixed, name);
    EXPECT_NE(w, nullptr) << name;
    if (auto* b = dynamic_cast<Gtk::Button*>(w)) return b->get_label();
    if (auto* f = dynamic_cast<Gtk::Frame*>(w)) return f->get_label();
    if (auto* l = dynamic_cast<Gtk::Label*>(w)) return l->get_text();
    return "<no caption>";
  }
  // Position and size in pixels of a child of the main window's layout.
  void Rect(const std::string& name, double& x, double& y, int& w, int& h) {
    Gtk::Widget* widget = FindWidget(fx_.fixed, name);
    // ASSERT_NE inside a void helper returns from this helper only. On a missing widget the
    // caller's x, y, w and h keep their old values.
    ASSERT_NE(widget, nullptr) << name;
    testing::ChildPosition(GTK_WIDGET(fx_.fixed.gobj()), GTK_WIDGET(widget->gobj()), x, y);
    // The size is the widget's size request, not its allocation, so it can be compared with twip
    // values converted to pixels.
    widget->get_size_request(w, h);
  }
  // Only WB1 and WB2 are checked. Navigations sent to WBtmp are allowed here.
  void ExpectNoPaneNavigated(const char* why) {
    EXPECT_TRUE(fx_.WB1.navigations.empty()) << why;
    EXPECT_TRUE(fx_.WB2.navigations.empty()) << why;
  }

  MainFixture fx_{"radio"};
  RadioPart part_;
};

TEST_F(RadioPartTest, CornerCaptions) {
  const std::pair<const char*, std::string> captions[] = {
      {"Label5", "ﾗｼﾞｵを聴きながらＢＢＳ"},
      {"Frame3", "インターネットラジオ「ぬくらぼ」"},
      {"cmdNRadio", "トップページ"},
      {"cmdRadioPakko", "番組0"},
      {"cmdRadioOther", "その他の局"},
      {"cmdRadio0", "0"},
      {"Label21", "番組0"},
      {"frmRadio", "Rinkaro はインターネットラジオ番組を聴きながらお楽しみ下さい"},
      {"Frame1", "よその番組"},
      {"cmdRadioRN1", "トップページ"},
      {"cmdRadioRN2", "番組を聴く"},
      {"Frame2", "ホストさん"},
      {"cmdRadioLumo1", "トップページ"},
      {"cmdRadioLumo2", "ホストの番組"},
      {"cmdradioClose", "閉じる"},
  };
  // Each mismatch is tagged with the widget name, so one run reports every wrong caption.
  for (const auto& [name, caption] : captions) EXPECT_EQ(Caption(name), caption) << name;
  // The numbered buttons and the labels beside them; there is no 5.
  const std::pair<int, const char*> labels[] = {{1, "Label8"},  {2, "Label9"},  {3, "Label10"},
                                                {4, "Label11"}, {6, "Label13"}, {7, "Label14"},
                                                {8, "Label15"}, {9, "Label16"}};
  for (const auto& [digit, label] : labels) {
    std::string d = std::to_string(digit);
    EXPECT_EQ(Caption("cmdRadio" + d), d);
    EXPECT_EQ(Caption(label), "番組" + d);
  }
  // The labels list above skips 6's neighbour 5, and this checks that no button 5 exists at all.
  EXPECT_EQ(FindWidget(fx_.fixed, "cmdRadio5"), nullptr);
}

TEST_F(RadioPartTest, CornerLiesInTheBottomRightAndThePanelOnTheLowerPane) {
  double x = 0, y = 0;
  int w = 0, h = 0;
  Rect("Shape9", x, y, w, h);
  // Bounds are written in twips and converted with TwipsToPx, so they scale the same way as the
  // layout's own placement.
  EXPECT_GE(x, TwipsToPx(12000));
  EXPECT_GE(y, TwipsToPx(7320 + 495));  // below the band between the panes
  EXPECT_LE(x + w, TwipsToPx(14745));
  EXPECT_LE(y + h, TwipsToPx(10680));
  // Rect overwrites x, y, w and h on every call, so the grey box's rectangle is saved before the
  // children are measured.
  const double shape_x = x, shape_y = y;
  const int shape_w = w, shape_h = h;
  // Left column, right column, full width: all inside the grey box.
  for (const char* name : {"cmdNRadio", "cmdRadio1", "Label8", "cmdRadio9", "Label16",
                           "cmdRadioPakko", "cmdRadio0", "Label21", "cmdRadioOther"}) {
    Rect(name, x, y, w, h);
    EXPECT_TRUE(x >= shape_x && y >= shape_y && x + w <= shape_x + shape_w &&
                y + h <= shape_y + shape_h)
        << name;
  }
  double left_x = 0, right_x = 0;
  // cmdRadio4 is in the left column and cmdRadio6 in the right one, so the left one's x must be
  // smaller.
  Rect("cmdRadio4", left_x, y, w, h);
  Rect("cmdRadio6", right_x, y, w, h);
  EXPECT_LT(left_x, right_x);

  Rect("frmRadio", x, y, w, h);
  // The frame is checked at exact coordinates, unlike the corner, which is only checked against
  // bounds.
  EXPECT_EQ(x, TwipsToPx(120));
  EXPECT_EQ(y, TwipsToPx(7800));
  EXPECT_EQ(w, TwipsToPx(11775));
  EXPECT_EQ(h, TwipsToPx(2895));
}

// Each case names a button, the one pane it must navigate and the address. Numbered buttons all go
// to WBtmp with an address built from their digit.
TEST_F(RadioPartTest, EachButtonNavigatesItsPane) {
  const Addresses& a = fx_.addresses;
  const struct {
    const char* button;
    FakePane* pane;
    std::u16string address;
  } cases[] = {
      {"cmdNRadio", &fx_.WB1, a.RadioBaseUrl},
      {"cmdRadioPakko", &fx_.WB1, a.ProgrammeSiteUrl},
      {"cmdRadioRN1", &fx_.WB1, a.OtherStationTopUrl},
      {"cmdRadioRN2", &fx_.WB2, a.OtherProgrammeUrl},
      {"cmdRadioLumo1", &fx_.WB1, a.HostTopUrl},
      {"cmdRadioLumo2", &fx_.WBtmp, a.HostPlaylistUrl},
      {"cmdRadio0", &fx_.WBtmp, u"http://radio.test/ram/0.ram"},
      {"cmdRadio1", &fx_.WBtmp, u"http://radio.test/ram/1.ram"},
      {"cmdRadio4", &fx_.WBtmp, u"http://radio.test/ram/4.ram"},
      {"cmdRadio6", &fx_.WBtmp, u"http://radio.test/ram/6.ram"},
      {"cmdRadio9", &fx_.WBtmp, u"http://radio.test/ram/9.ram"},
  };
  // Shows the other-stations panel first, as a user would before using its buttons; the end of the
  // test checks it is still shown.
  part_.cmdRadioOther_Click();
  for (const auto& c : cases) {
    FakePane* panes[] = {&fx_.WB1, &fx_.WB2, &fx_.WBtmp};
    // Clearing all three panes before each click makes every case check a single navigation, and
    // only in its own pane.
    for (FakePane* p : panes) p->navigations.clear();
    Click(button(c.button));
    for (FakePane* p : panes) {
      if (p == c.pane) {
        EXPECT_EQ(p->navigations, std::vector<std::u16string>{c.address}) << c.button;
      } else {
        EXPECT_TRUE(p->navigations.empty()) << c.button;
      }
    }
  }
  EXPECT_TRUE(part_.PanelVisible());  // the panel stays up while used
}

TEST_F(RadioPartTest, NumberedButtonsLeaveTheVisiblePanesAlone) {
  // The status is preset to kOther so that a numbered button changing it would be detected.
  fx_.state.status = PageOrigin::kOther;
  for (int d : {0, 1, 2, 3, 4, 6, 7, 8, 9}) Click(button("cmdRadio" + std::to_string(d)));
  ExpectNoPaneNavigated("numbered buttons");
  // Nine buttons, and each adds exactly one navigation to WBtmp.
  EXPECT_EQ(fx_.WBtmp.navigations.size(), 9u);
  EXPECT_EQ(fx_.state.status, PageOrigin::kOther);
}

TEST_F(RadioPartTest, StatusIsRollingOnlyAfterTheOtherStationButtons) {
  const struct {
    const char* button;
    PageOrigin status;
  } cases[] = {
      {"cmdNRadio", PageOrigin::kList},      {"cmdRadioPakko", PageOrigin::kList},
      {"cmdRadioLumo1", PageOrigin::kList},  {"cmdRadioLumo2", PageOrigin::kList},
      {"cmdRadio3", PageOrigin::kList},      {"cmdRadioOther", PageOrigin::kList},
      {"cmdRadioRN1", PageOrigin::kRolling}, {"cmdRadioRN2", PageOrigin::kRolling},
  };
  part_.cmdRadioOther_Click();
  for (const auto& c : cases) {
    // The status is reset before every click, so each case sees only its own button's effect. Only
    // RN1 and RN2 leave kRolling.
    fx_.state.status = PageOrigin::kList;
    Click(button(c.button));
    EXPECT_EQ(fx_.state.status, c.status) << c.button;
  }
}

TEST_F(RadioPartTest, PanelShowsTwiceAndCloses) {
  EXPECT_FALSE(part_.PanelVisible());  // hidden at start
  Click(button("cmdRadioOther"));
  // A second click on the show button keeps the panel up rather than toggling it off.
  Click(button("cmdRadioOther"));
  EXPECT_TRUE(part_.PanelVisible());
  Click(button("cmdRadioRN2"));
  Click(button("cmdradioClose"));
  EXPECT_FALSE(part_.PanelVisible());
  // The lower pane shows what it was sent to meanwhile.
  EXPECT_EQ(fx_.WB2.LocationURL(), fx_.addresses.OtherProgrammeUrl);
  // Closing an already hidden panel leaves it hidden.
  Click(button("cmdradioClose"));
  EXPECT_FALSE(part_.PanelVisible());
}

// The marker "rolling" as the lower pane's dispatch reads it.
class RadioWithReadingTest : public RadioPartTest {
 protected:
  // The base constructor has already built the radio part, so the reading part is added afterwards
  // to the same layout and shares the fixture's state.
  RadioWithReadingTest() : reading_(fx_.context()) { reading_.Build(fx_.fixed); }
  ReadingPart reading_;
};

TEST_F(RadioWithReadingTest, RollingMarkerAtTheNextArrivalOfTheMainPane) {
  const struct {
    const char* name;
    std::u16string bbs_number;
    bool list_first;
    std::u16string wb2;
  } cases[] = {
      {"thread known", u"012345", false, u"http://other.test/listen.html"},
      {"no thread", u"", false, u"file:///help/index2.htm"},
  };
  for (const auto& c : cases) {
    fx_.state.bbs_number = c.bbs_number;
    fx_.WB2.navigations.clear();
    // The fake's stop count accumulates across cases, so it is sampled before each click and
    // compared after.
    int stops = fx_.WB2.stop_calls;
    Click(button("cmdRadioRN1"));
    EXPECT_EQ(fx_.state.status, PageOrigin::kRolling) << c.name;
    // The main pane's arrival turns kRolling into kOther, stops WB2 and sends it to the programme
    // page when a thread number is known, or to the help page when it is empty.
    reading_.WB1_NavigateComplete2();
    EXPECT_EQ(fx_.state.status, PageOrigin::kOther) << c.name;
    EXPECT_GT(fx_.WB2.stop_calls, stops) << c.name;
    EXPECT_EQ(fx_.WB2.last_navigation(), c.wb2) << c.name;
  }
}

TEST_F(RadioWithReadingTest, ListCommandOverwritesTheMarker) {
  fx_.state.bbs_number = u"012345";
  Click(button("cmdRadioRN2"));
  ASSERT_EQ(fx_.WB2.navigations.size(), 1u);
  // Overwriting the status before WB1's arrival stands in for the list command. With no kRolling
  // left, the arrival must not navigate WB2 again.
  fx_.state.status = PageOrigin::kList;  // the list command runs before WB1 arrives
  reading_.WB1_NavigateComplete2();
  EXPECT_EQ(fx_.state.status, PageOrigin::kOther);
  EXPECT_EQ(fx_.WB2.navigations.size(), 1u);  // not sent to the programme page again
}

}  // namespace
}  // namespace mirune
