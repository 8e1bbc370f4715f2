// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's own controls at their places.
#include "core/layout.h"

#include <gtkmm/label.h>

#include <cctype>
#include <cmath>
#include <ostream>
#include <string>

#include "core/config.h"
#include "core/gtk_text.h"
#include "tests/app/app_fixture.h"
#include "tests/fakes/desktop_dpi.h"
#include "tests/fakes/gtk_test_util.h"

namespace mirune::testing {
namespace {

struct Place {
  const char* name;
  int left, top, width, height;  // twips
  bool shown;
  const char* caption;  // of a button or label; nullptr for others
};

const Place kPlaces[] = {
    {"commandBack", 120, 0, 855, 375, true, "戻る"},
    {"commandForward", 960, 0, 855, 375, true, "進む"},
    {"commandUpdate", 1920, 0, 855, 375, true, "更新"},
    {"cmdRoomMono", 2880, 0, 975, 255, true, "mono熱"},
    {"cmdRoomHofu", 9600, 0, 975, 255, true, "防府熱"},
    {"shpChkMono", 2880, 240, 255, 135, true, nullptr},
    {"Shape1", 3120, 240, 735, 135, true, nullptr},
    {"Shape8", 9840, 240, 735, 135, true, nullptr},
    {"textURL", 3840, 7360, 6255, 270, true, nullptr},
    {"ProgressBar1", 3840, 7560, 6255, 255, true, nullptr},
    {"commandHowtouse", 12000, 0, 1335, 345, true, "使い方"},
    {"commandEnd", 13320, 0, 1335, 345, true, "終了"},
    {"commandCT", 12000, 1320, 1335, 345, true, "Rinkaro"},
    {"commandSearch", 12000, 4680, 1335, 375, true, "検索"},
    {"commandStop", 13320, 4680, 1335, 375, true, "読込中止"},
    {"textIP", 12000, 5160, 2655, 270, true, nullptr},
    {"commandChat2", 13320, 5400, 1335, 375, true, "使い方"},
    {"Label1", 12555, 7335, 2100, 240, true, "のｺﾒﾝﾄがあります"},
    {"Label22", 12555, 7575, 2100, 240, true, "まで既読です"},
    {"Label3", 12000, 3720, 600, 240, false, "para0"},
    {"Label4", 12000, 4020, 2655, 240, false, "更新チェック"},
    {"Text5", 12600, 3720, 2055, 270, false, nullptr},
    {"Text6", 12000, 4260, 2655, 270, false, nullptr},
    {"Text7", 13320, 3720, 1335, 270, false, nullptr},
    {"Text8", 13320, 4020, 1335, 270, false, nullptr},
    {"txtTmp", 12000, 4440, 2655, 270, false, nullptr},
};

using LayoutTest = AppTest;

TEST_F(LayoutTest, ControlsStandAtTheirPlaces) {
  WriteStandardSettings();
  CreateReadLog();
  MainWindow& w = Start();
  for (const Place& p : kPlaces) {
    SCOPED_TRACE(p.name);
    Gtk::Widget* widget = w.find_control(p.name);
    ASSERT_NE(widget, nullptr);
    double x = 0, y = 0;
    ChildPosition(GTK_WIDGET(w.fixed().gobj()), widget->gobj(), x, y);
    EXPECT_EQ(x, TwipsToPx(p.left));
    EXPECT_EQ(y, TwipsToPx(p.top));
    int width = 0, height = 0;
    widget->get_size_request(width, height);
    EXPECT_EQ(width, TwipsToPx(p.width));
    EXPECT_EQ(height, TwipsToPx(p.height));
    EXPECT_EQ(widget->get_visible(), p.shown);
    if (p.caption) {
      if (auto* b = dynamic_cast<Gtk::Button*>(widget)) {
        EXPECT_EQ(b->get_label(), p.caption);
      } else if (auto* l = dynamic_cast<Gtk::Label*>(widget)) {
        EXPECT_EQ(l->get_text(), p.caption);
      } else {
        ADD_FAILURE() << "a caption on a control that shows none";
      }
    }
  }
  EXPECT_THROW(w.button("noSuchButton"), std::out_of_range);
}

TEST_F(LayoutTest, ClientAreaIsFixedAndTheTitleBoxIgnoresTyping) {
  MainWindow& w = Start();
  EXPECT_FALSE(w.get_resizable());
  w.present();
  ASSERT_TRUE(WaitFor([&] { return w.get_width() > 0; }));
  Pump();
  // The hidden banners beyond the right edge do not widen the window.
  EXPECT_EQ(w.get_width(), 983);
  // The client area, and the status bar under it.
  int min = 0, status_height = 0, base = 0;
  w.statusbar().measure(Gtk::Orientation::VERTICAL, 983, min, status_height, base, base);
  EXPECT_EQ(w.get_height(), 712 + status_height);
  EXPECT_FALSE(w.controls().textURL->get_editable());
  EXPECT_EQ(GetText(*w.controls().textIP).find(u"IP address"), std::u16string::npos);
}

// The allocated rectangle of a control in the window's fixed layout.
graphene_rect_t Bounds(MainWindow& w, Gtk::Widget& widget) {
  graphene_rect_t r;
  EXPECT_TRUE(gtk_widget_compute_bounds(widget.gobj(), GTK_WIDGET(w.fixed().gobj()), &r));
  return r;
}

// Shown at the 9-point size, no control grows past the place it was
// given, so none covers its neighbour.
TEST_F(LayoutTest, ShownControlsKeepWithinTheirPlaces) {
  WriteStandardSettings();
  CreateReadLog();
  MainWindow& w = Start();
  w.present();
  ASSERT_TRUE(WaitFor([&] { return w.get_width() > 0; }));
  Pump(std::chrono::milliseconds(200));
  int checked = 0;
  for (Gtk::Widget* c = w.fixed().get_first_child(); c; c = c->get_next_sibling()) {
    if (!c->get_visible() || c->get_name().empty()) continue;
    int width = 0, height = 0;
    c->get_size_request(width, height);
    if (width <= 0 || height <= 0) continue;
    SCOPED_TRACE(c->get_name().raw());
    const graphene_rect_t r = Bounds(w, *c);
    EXPECT_LE(r.size.width, width);
    EXPECT_LE(r.size.height, height);
    ++checked;
  }
  EXPECT_GT(checked, 40);
  // The band between the panes: Clear ends before 表示 begins.
  const graphene_rect_t clear = Bounds(w, *w.find_control("commandMSGNoClear"));
  const graphene_rect_t show = Bounds(w, *w.find_control("cmdShowSled"));
  EXPECT_LE(clear.origin.x + clear.size.width, show.origin.x);
}

// Each programme name beside the radio buttons shows whole on one line: a
// name is never broken in the middle nor cut short.
TEST_F(LayoutTest, ProgrammeNamesKeepTheirWordsWhole) {
  addresses_.ProgrammeNames = DefaultAddresses(app_dir()).ProgrammeNames;
  WriteStandardSettings();
  CreateReadLog();
  MainWindow& w = Start();
  w.present();
  ASSERT_TRUE(WaitFor([&] { return w.get_width() > 0; }));
  Pump(std::chrono::milliseconds(200));
  for (const char* name : {"Label21", "Label8", "Label9", "Label10", "Label11", "Label13",
                           "Label14", "Label15", "Label16"}) {
    SCOPED_TRACE(name);
    auto* label = dynamic_cast<Gtk::Label*>(w.find_control(name));
    ASSERT_NE(label, nullptr);
    ASSERT_FALSE(label->get_text().empty());
    auto layout = label->get_layout();
    EXPECT_EQ(layout->get_line_count(), 1) << label->get_text().raw();
    EXPECT_FALSE(layout->is_ellipsized()) << label->get_text().raw();
  }
}

// The whole layout at the desktop's text DPI: the window and every place
// grow by DPI / 96, the fonts with them, and still no shown control grows
// past its place.
class TextSizeFixture : public AppTest {
 protected:
  // Every place of the table at `dpi1024` (1024ths of a dot per inch).
  void ExpectPlacesAt(MainWindow& w, int dpi1024) {
    for (const Place& p : kPlaces) {
      SCOPED_TRACE(p.name);
      Gtk::Widget* widget = w.find_control(p.name);
      ASSERT_NE(widget, nullptr);
      EXPECT_EQ(testing::FixedPosition(*widget),
                std::make_pair(TwipsToPx(p.left, dpi1024), TwipsToPx(p.top, dpi1024)));
      int width = 0, height = 0;
      widget->get_size_request(width, height);
      EXPECT_EQ(width, TwipsToPx(p.width, dpi1024));
      EXPECT_EQ(height, TwipsToPx(p.height, dpi1024));
    }
    EXPECT_EQ(w.get_width(), TwipsToPx(14745, dpi1024));
    // The client area, and the status bar under it.
    int min = 0, status_height = 0, base = 0;
    w.statusbar().measure(Gtk::Orientation::VERTICAL, w.get_width(), min, status_height, base,
                          base);
    EXPECT_EQ(w.get_height(), TwipsToPx(10680, dpi1024) + status_height);
  }
  // Shown controls within their places, the radio panel's too, and the
  // programme names whole on one line.
  void ExpectNothingCut(MainWindow& w) {
    w.Find();  // the find bar over the main pane, shown
    w.find_bar().entry().set_text("みるね");
    Pump(std::chrono::milliseconds(200));
    ASSERT_TRUE(w.find_bar().shown());
    EXPECT_GT(testing::ExpectWithinPlaces(w.fixed(), w.fixed()), 40);
    w.FindClose();
    const graphene_rect_t clear = Bounds(w, *w.find_control("commandMSGNoClear"));
    const graphene_rect_t show = Bounds(w, *w.find_control("cmdShowSled"));
    EXPECT_LE(clear.origin.x + clear.size.width, show.origin.x);
    for (const char* name : {"Label21", "Label8", "Label16", "Label1", "Label22"}) {
      auto* label = dynamic_cast<Gtk::Label*>(w.find_control(name));
      ASSERT_NE(label, nullptr);
      EXPECT_EQ(label->get_layout()->get_line_count(), 1) << name;
      EXPECT_FALSE(label->get_layout()->is_ellipsized()) << name;
    }
    // The other stations' panel over the lower pane.
    Click(w.button("cmdRadioOther"));
    Pump(std::chrono::milliseconds(200));
    Gtk::Widget* panel = w.find_control("frmRadio");
    ASSERT_TRUE(panel && panel->get_visible());
    EXPECT_GT(testing::ExpectWithinPlaces(*panel, w.fixed()), 6);
    Click(w.button("cmdradioClose"));
  }
  void Show(MainWindow& w) {
    w.present();
    ASSERT_TRUE(WaitFor([&] { return w.get_width() > 0; }));
    Pump(std::chrono::milliseconds(200));
  }
};

class TextSizeTest : public TextSizeFixture, public ::testing::WithParamInterface<int> {};

TEST_P(TextSizeTest, WindowOpensLaidOutForTheDesktopsDpi) {
  const int dpi = GetParam();
  testing::DesktopDpi desktop(dpi);
  addresses_.ProgrammeNames = DefaultAddresses(app_dir()).ProgrammeNames;
  WriteStandardSettings();
  CreateReadLog();
  MainWindow& w = Start();
  Show(w);
  ExpectPlacesAt(w, dpi * 1024);
  ExpectNothingCut(w);
  // The fonts grow as the places do: the window's text is nine tenths of
  // the desktop's font, in pixels at this DPI.
  EXPECT_NEAR(testing::FontPx(*w.find_control("textURL")),
              0.9 * testing::DesktopFontPoints() * dpi / 72.0, 0.5);
}

TEST_P(TextSizeTest, ChangeOfTheDpiLaysTheRunningWindowOutAgain) {
  const int dpi = GetParam();
  testing::DesktopDpi desktop(96);
  WriteStandardSettings();
  CreateReadLog();
  MainWindow& w = Start();
  Show(w);
  // A room button moves the banners: they follow at the new DPI too.
  Click(w.button("cmdRoomRail"));
  desktop.Set(dpi);
  ASSERT_TRUE(WaitFor([&] { return w.get_width() == Px(14745, dpi); }));
  Pump(std::chrono::milliseconds(200));
  ExpectPlacesAt(w, dpi * 1024);
  EXPECT_EQ(testing::FixedPosition(*w.find_control("imgRail")),
            std::make_pair(Px(kBannerShownLeft, dpi), Px(kBannerTop, dpi)));
  int width = 0, height = 0;
  w.find_control("imgRail")->get_size_request(width, height);
  EXPECT_EQ(width, Px(2700, dpi));
  ExpectNothingCut(w);
  desktop.Set(96);
  ASSERT_TRUE(WaitFor([&] { return w.get_width() == 983; }));
  ExpectPlacesAt(w, 96 * 1024);
}

INSTANTIATE_TEST_SUITE_P(Dpi, TextSizeTest, ::testing::Values(96, 120, 144));

// The fonts take the desktop's size; the places were made for a 10-point
// font, so a larger one raises the layout's DPI in proportion (nothing is
// cut) and a smaller one leaves the places as they are.
struct FontCase {
  const char* font;
  int dpi;
  double layout_dpi;
};

// How a case shows in test names: the same on every run.
void PrintTo(const FontCase& c, std::ostream* os) { *os << c.font << " at " << c.dpi; }

class DesktopFontTest : public TextSizeFixture, public ::testing::WithParamInterface<FontCase> {};

TEST_P(DesktopFontTest, FontsTakeTheDesktopsSizeAndThePlacesMakeRoomForIt) {
  const FontCase& c = GetParam();
  testing::DesktopDpi desktop(c.dpi);
  testing::DesktopFont font("Sans 10");
  addresses_.ProgrammeNames = DefaultAddresses(app_dir()).ProgrammeNames;
  WriteStandardSettings();
  CreateReadLog();
  MainWindow& w = Start();
  Show(w);
  // Changed while the window is open.
  font.Set(c.font);
  const int layout1024 = static_cast<int>(std::lround(c.layout_dpi * 1024));
  ASSERT_TRUE(WaitFor([&] { return w.get_width() == TwipsToPx(14745, layout1024); }))
      << w.get_width();
  Pump(std::chrono::milliseconds(200));
  ExpectPlacesAt(w, layout1024);
  ExpectNothingCut(w);
  EXPECT_NEAR(testing::FontPx(*w.find_control("textURL")),
              0.9 * testing::DesktopFontPoints() * c.dpi / 72.0, 0.5);
}

INSTANTIATE_TEST_SUITE_P(
    Font, DesktopFontTest,
    ::testing::Values(FontCase{"Sans 11", 96, 105.6}, FontCase{"Sans 12", 120, 144},
                      FontCase{"Sans 9", 144, 144}, FontCase{"Sans 16px", 96, 115.2}),
    // Stable names ("Sans_11_at_96"), so a test can be run again by name.
    [](const ::testing::TestParamInfo<FontCase>& info) {
      std::string name = std::string(info.param.font) + "_at_" + std::to_string(info.param.dpi);
      for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

TEST(LayoutDpiTest, TheDesktopsDpiRaisedForAFontLargerThanTenPoints) {
  const struct {
    int xft_dpi1024;
    double points;
    int layout1024;
  } cases[] = {
      {96 * 1024, 10, 96 * 1024}, {144 * 1024, 10, 144 * 1024},
      {-1, 10, 96 * 1024},        {0, 11, 108134},  // unset: 96 DPI
      {96 * 1024, 9, 96 * 1024},  {120 * 1024, 12, 144 * 1024},
      {96 * 1024, 0, 96 * 1024},  // a font without a size
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.xft_dpi1024) + " " + std::to_string(c.points));
    EXPECT_EQ(LayoutDpi1024(c.xft_dpi1024, c.points), c.layout1024);
  }
}

}  // namespace
}  // namespace mirune::testing
