// SPDX-License-Identifier: GPL-3.0-or-later
// What the main window tells assistive tools beyond its captions: the marks
// and the watch lamp in words that follow every change, the keys in the
// buttons' tooltips, and the keyboard walk's order. (The whole tree as a
// screen reader reads it is checked over AT-SPI by the accessibility_tree
// test.)
#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "tests/app/app_fixture.h"
#include "tests/fakes/gtk_test_util.h"

namespace mirune::testing {
namespace {

class AccessibilityTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    WriteStandardSettings();
    CreateReadLog();
    Start();
  }
  // Empty when `w` has that text for the property; else what it has.
  static std::string Property(Gtk::Widget& w, GtkAccessibleProperty p, const std::string& text) {
    char* differs = gtk_test_accessible_check_property(GTK_ACCESSIBLE(w.gobj()), p, text.c_str());
    std::string out = differs ? differs : "";
    g_free(differs);
    return out;
  }
};

TEST_F(AccessibilityTest, MarksAndLampSayTheirStateInWordsAndFollowChanges) {
  MainWindow& w = *window_;
  Gtk::Widget& mono = w.button("cmdRoomMono");
  ColorBox& mark = *w.controls().shpChk[0];
  EXPECT_EQ(Property(mark, GTK_ACCESSIBLE_PROPERTY_LABEL, "mono熱 新着なし"), "");
  EXPECT_EQ(Property(mono, GTK_ACCESSIBLE_PROPERTY_DESCRIPTION, "新着なし"), "");

  // The watch's first check of mono (no update log yet) turns its mark red.
  fetch_.handler = [](const std::u16string&) { return std::u16string(u"<html>mono</html>"); };
  w.watch().timUpdate_Timer();
  ASSERT_EQ(mark.fill(), kRed);
  EXPECT_EQ(Property(mark, GTK_ACCESSIBLE_PROPERTY_LABEL, "mono熱 新着あり"), "");
  EXPECT_EQ(Property(mono, GTK_ACCESSIBLE_PROPERTY_DESCRIPTION, "新着あり"), "");

  // The room button clears it, and makes mono the current room.
  Click(w.button("cmdRoomMono"));
  EXPECT_EQ(Property(mark, GTK_ACCESSIBLE_PROPERTY_LABEL, "mono熱 新着なし"), "");
  EXPECT_EQ(Property(mono, GTK_ACCESSIBLE_PROPERTY_DESCRIPTION, "新着なし"), "");
  EXPECT_EQ(Property(*w.controls().Shape[0], GTK_ACCESSIBLE_PROPERTY_LABEL, "mono熱 選択中"), "");
  EXPECT_EQ(Property(*w.controls().Shape[5], GTK_ACCESSIBLE_PROPERTY_LABEL, "彦熱 未選択"), "");

  const struct {
    const char* lamp;
    const char* button;
  } lamp[] = {
      {"更新告知 監視中", "監視中"}, {"更新告知 停止中", "停止中"}, {"更新告知 監視中", "監視中"}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    if (i > 0) Click(w.button("cmdUpdate"));
    EXPECT_EQ(Property(w.watch().Shape10(), GTK_ACCESSIBLE_PROPERTY_LABEL, lamp[i].lamp), "");
    EXPECT_EQ(Property(w.button("cmdUpdate"), GTK_ACCESSIBLE_PROPERTY_DESCRIPTION, lamp[i].button),
              "");
  }
}

TEST_F(AccessibilityTest, ButtonsWithKeysShowThemInTheirTooltips) {
  const struct {
    const char* button;
    const char* tooltip;
  } cases[] = {
      {"commandBack", "戻る（Alt+Left）"},
      {"commandForward", "進む（Alt+Right）"},
      {"commandUpdate", "更新（F5、Ctrl+R）"},
      {"commandStop", "読込中止（Escape）"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(window_->button(c.button).get_tooltip_text(), c.tooltip) << c.button;
  }
  // The captions stay as they are.
  EXPECT_EQ(window_->button("commandUpdate").get_label(), "更新");
  EXPECT_EQ(window_->button("cmdList").get_tooltip_text(), "") << "no key, no tooltip";
}

// Tab's order is reading order: rows from the top, each from the left; the
// panes are no stops. The window opens on its first control.
TEST_F(AccessibilityTest, TabWalksTheControlsInReadingOrder) {
  window_->present();
  Pump(std::chrono::milliseconds(200));
  std::vector<std::string> order;
  for (Gtk::Widget* c : window_->focus_chain().Controls()) order.push_back(c->get_name());
  const std::vector<std::string> top_row = {
      "commandBack",  "commandForward", "commandUpdate",   "cmdRoomMono", "cmdRoomUbe",
      "cmdRoomShimo", "cmdRoomKorea",   "cmdRoomRail",     "cmdRoomHiko", "cmdRoomHeike",
      "cmdRoomHofu",  "cmdList",        "commandHowtouse", "commandEnd"};
  ASSERT_GE(order.size(), top_row.size());
  EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + top_row.size()), top_row);
  const std::vector<std::string> band = {"cmdCopyUrl",   "commandInyou",      "textURL",
                                         "textMSGNo",    "commandMSGNoClear", "cmdShowSled",
                                         "txtAllComment"};
  auto at = std::find(order.begin(), order.end(), "cmdCopyUrl");
  ASSERT_NE(at, order.end());
  EXPECT_EQ(std::vector<std::string>(at, at + band.size()), band);
  EXPECT_EQ(window_->get_focus(), &window_->button("commandBack"));
  // Tab from the last control wraps to the first.
  ASSERT_TRUE(order.back() != "" && window_->find_control(order.back())->grab_focus());
  ASSERT_TRUE(window_->focus_chain().MoveInControls(true));
  EXPECT_EQ(window_->get_focus(), &window_->button("commandBack"));
}

}  // namespace
}  // namespace mirune::testing
