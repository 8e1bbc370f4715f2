// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/frame.h>
#include <gtkmm/label.h>
#include <gtkmm/passwordentry.h>
#include <gtkmm/text.h>
#include <sys/stat.h>

#include <memory>
#include <string>

#include "common/file_write.h"
#include "common/text_lines.h"
#include "common/utf.h"
#include "core/layout.h"
#include "settings/settings_file.h"
#include "settings/settings_part.h"
#include "tests/fakes/desktop_dpi.h"
#include "tests/fakes/find_widget.h"
#include "tests/fakes/gtk_test_util.h"
#include "tests/fakes/main_fixture.h"

namespace mirune {
namespace {

using testing::Click;
using testing::Find;
using testing::FindWidget;
using testing::MainFixture;

const std::string kFile = "taro\r\npw\r\nm@x\r\nhttp://h/\r\n2001/01/10 21:05:33\r\n";

class SettingsDialogTest : public ::testing::Test {
 protected:
  SettingsDialogTest() : part_(fx_.context()) { part_.Build(fx_.fixed); }
  ~SettingsDialogTest() override {
    if (SettingsDialog* d = part_.dialog()) d->close();
  }

  std::string ini() const { return fx_.path(kSettingsFileName); }
  // Writes the file and reads it into the poster details, as the main
  // window's start-up and activation do.
  void WriteIni(const std::string& bytes) {
    ASSERT_TRUE(WriteFileAtomic(ini(), bytes));
    LoadPosterDetails();
  }
  void LoadPosterDetails() {
    PosterFields fields = PlaceholderFields();
    LastAccess last;
    ApplySettingsRead(ReadSettingsFile(ini()), fields, last);
    fx_.state.poster->Set(fields);
  }
  std::string IniBytes() const { return ReadFileBytes(ini()).value_or("<missing>"); }

  SettingsDialog& Open() {
    Click(*Find<Gtk::Button>(fx_.fixed, "cmdOpenSettei"));
    SettingsDialog* d = part_.dialog();
    EXPECT_NE(d, nullptr);
    testing::Pump();
    return *d;
  }
  template <typename T = Gtk::Entry>
  T& Get(SettingsDialog& d, const char* name) {
    T* w = Find<T>(d, name);
    EXPECT_NE(w, nullptr) << name;
    return *w;
  }
  // A box is an entry, or the password's entry.
  std::u16string Box(SettingsDialog& d, const char* name) {
    return FromUtf8(Get<Gtk::Editable>(d, name).get_text().raw());
  }
  void SetBox(SettingsDialog& d, const char* name, const std::u16string& text) {
    Get<Gtk::Editable>(d, name).set_text(ToUtf8(text));
  }

  MainFixture fx_{"settei"};
  SettingsPart part_;
};

TEST_F(SettingsDialogTest, ControlsAndCaptions) {
  Gtk::Button* open = Find<Gtk::Button>(fx_.fixed, "cmdOpenSettei");
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->get_label(), "設定");
  WriteIni(kFile);
  SettingsDialog& d = Open();
  EXPECT_EQ(d.get_title(), "設定");
  EXPECT_EQ(Get<Gtk::Frame>(d, "Frame1").get_label(), "書き込みに関する設定");
  EXPECT_EQ(Get<Gtk::Button>(d, "cmdSetteiClose").get_label(), "保存して閉じる");
  EXPECT_EQ(Get<Gtk::Button>(d, "Command1").get_label(), "保存せずに閉じる");
  const std::pair<const char*, const char*> labels[] = {
      {"Label8", "名前"}, {"Label9", "削除PWD"}, {"Label10", "アドレス"}, {"Label11", "URL"}};
  for (const auto& [name, caption] : labels)
    EXPECT_EQ(Get<Gtk::Label>(d, name).get_text(), caption);
  // The password is masked, with no button to show it; the other boxes are
  // not.
  auto& password = Get<Gtk::PasswordEntry>(d, "txtPWD");
  EXPECT_FALSE(password.get_show_peek_icon());
  Gtk::Text* typed = nullptr;
  for (Gtk::Widget* c = password.get_first_child(); c; c = c->get_next_sibling()) {
    if (auto* t = dynamic_cast<Gtk::Text*>(c)) typed = t;
  }
  ASSERT_NE(typed, nullptr);
  EXPECT_FALSE(typed->get_visibility());
  EXPECT_TRUE(Get(d, "txtName").get_visibility());

  // The labels and boxes lie inside the frame.
  Gtk::Frame& frame = Get<Gtk::Frame>(d, "Frame1");
  double fx = 0, fy = 0;
  GtkWidget* layout = GTK_WIDGET(frame.get_parent()->gobj());
  testing::ChildPosition(layout, GTK_WIDGET(frame.gobj()), fx, fy);
  int fw = 0, fh = 0;
  frame.get_size_request(fw, fh);
  for (const char* name :
       {"Label8", "Label9", "Label10", "Label11", "txtName", "txtPWD", "txtMail", "txtURL"}) {
    Gtk::Widget* w = testing::FindWidget(d, name);
    double x = 0, y = 0;
    testing::ChildPosition(layout, GTK_WIDGET(w->gobj()), x, y);
    int ww = 0, wh = 0;
    w->get_size_request(ww, wh);
    EXPECT_TRUE(x > fx && y > fy && x + ww < fx + fw && y + wh < fy + fh) << name;
  }
}

TEST_F(SettingsDialogTest, OpeningShowsLinesOneToFourAndFocusesSave) {
  WriteIni(kFile);
  SettingsDialog& d = Open();
  EXPECT_EQ(Box(d, "txtName"), u"taro");
  EXPECT_EQ(Box(d, "txtPWD"), u"pw");
  EXPECT_EQ(Box(d, "txtMail"), u"m@x");
  EXPECT_EQ(Box(d, "txtURL"), u"http://h/");
  EXPECT_EQ(d.get_focus(), FindWidget(d, "cmdSetteiClose"));
  EXPECT_EQ(d.Kpath(), ini());
}

// The focus widget of an entry is its inner text widget.
Gtk::Widget* FocusOwner(Gtk::Window& w) {
  Gtk::Widget* f = w.get_focus();
  while (f && f->get_name().raw().rfind("txt", 0) != 0 && f->get_name().raw() != "Command1" &&
         f->get_name().raw() != "cmdSetteiClose")
    f = f->get_parent();
  return f;
}

TEST_F(SettingsDialogTest, TabOrderStartsAtTheSaveButton) {
  WriteIni(kFile);
  SettingsDialog& d = Open();
  const char* order[] = {"Command1", "txtName", "txtPWD", "txtMail", "txtURL", "cmdSetteiClose"};
  for (const char* name : order) {
    d.child_focus(Gtk::DirectionType::TAB_FORWARD);
    Gtk::Widget* f = FocusOwner(d);
    ASSERT_NE(f, nullptr) << name;
    EXPECT_EQ(f->get_name(), name);
  }
}

// Closed by its own buttons, the dialog is deleted after the click's
// handler and the hide signal's emission have returned, as the chat window
// is: a later handler of the hide signal still finds it.
TEST_F(SettingsDialogTest, AClosedDialogIsDeletedOnlyAfterItsCloseHasReturned) {
  WriteIni(kFile);
  for (const char* button : {"cmdSetteiClose", "Command1"}) {
    SCOPED_TRACE(button);
    SettingsDialog& d = Open();
    Gtk::Button* close = Find<Gtk::Button>(d, button);
    ASSERT_NE(close, nullptr);
    bool gone = false;
    g_object_weak_ref(
        G_OBJECT(d.gobj()), [](gpointer flag, GObject*) { *static_cast<bool*>(flag) = true; },
        &gone);
    bool alive_in_hide = false;
    d.signal_hide().connect([&] { alive_in_hide = !gone && d.get_name() == "formSettei"; });
    Click(*close);
    EXPECT_TRUE(alive_in_hide);
    EXPECT_FALSE(gone);
    EXPECT_EQ(part_.dialog(), nullptr);
    EXPECT_TRUE(testing::WaitFor([&] { return gone; }));
  }
}

TEST_F(SettingsDialogTest, SavingEmptiedBoxesKeepsTheFifthLine) {
  WriteIni(kFile);
  SettingsDialog& d = Open();
  for (const char* name : {"txtName", "txtPWD", "txtMail", "txtURL"}) SetBox(d, name, u"");
  Click(Get<Gtk::Button>(d, "cmdSetteiClose"));
  EXPECT_EQ(IniBytes(), "\r\n\r\n\r\n\r\n2001/01/10 21:05:33\r\n");
  EXPECT_EQ(part_.dialog(), nullptr);
  struct stat st {};
  ASSERT_EQ(stat(ini().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(SettingsDialogTest, SavingWritesTheBoxesAsTypedWithLineFiveAsTheFileHoldsIt) {
  WriteIni(kFile);
  SettingsDialog& d = Open();
  SetBox(d, "txtName", u" 花子 ");
  SetBox(d, "txtPWD", u"secret");
  // The main window closes meanwhile and writes a newer fifth line.
  WriteIni("taro\r\npw\r\nm@x\r\nhttp://h/\r\n2001/02/03 4:05:06\r\n");
  Click(Get<Gtk::Button>(d, "cmdSetteiClose"));
  auto lines = ReadLinesCp932(ini());
  ASSERT_TRUE(lines);
  // The closing time the main window stored is not undone.
  EXPECT_EQ(*lines, (std::vector<std::u16string>{u" 花子 ", u"secret", u"m@x", u"http://h/",
                                                 u"2001/02/03 4:05:06"}));

  // The poster details hold the new values for every window that reads
  // them.
  EXPECT_EQ(fx_.state.poster->fields(), (PosterFields{u" 花子 ", u"secret", u"m@x", u"http://h/"}));
}

// Readers of the poster details hear of a save that changes them, once; a
// save that changes nothing, or a close without saving, tells nobody.
TEST_F(SettingsDialogTest, SaveThatChangesTheDetailsEmitsChangedOnce) {
  WriteIni(kFile);
  int changed = 0;
  fx_.state.poster->signal_changed().connect([&] { ++changed; });
  const struct {
    const char* name;
    const char* button;
    std::u16string typed;
    int changes;
  } steps[] = {
      {"save with a new name", "cmdSetteiClose", u"hanako", 1},
      {"save without a change", "cmdSetteiClose", u"hanako", 0},
      {"close without saving", "Command1", u"jiro", 0},
  };
  for (const auto& step : steps) {
    changed = 0;
    SettingsDialog& d = Open();
    SetBox(d, "txtName", step.typed);
    Click(Get<Gtk::Button>(d, step.button));
    EXPECT_EQ(changed, step.changes) << step.name;
  }
  EXPECT_EQ(fx_.state.poster->fields().handle, u"hanako");
}

TEST_F(SettingsDialogTest, ClosingWithoutSavingLeavesTheFile) {
  // A sixth line and a lone LF: all kept.
  const std::string bytes = kFile + "extra\r\n\x82\xa0\nx";
  const struct {
    const char* how;
    void (*close)(SettingsDialog&);
  } ways[] = {
      {"保存せずに閉じる", [](SettingsDialog& d) { Click(*Find<Gtk::Button>(d, "Command1")); }},
      {"close box", [](SettingsDialog& d) { d.close(); }},
  };
  for (const auto& way : ways) {
    WriteIni(bytes);
    SettingsDialog& d = Open();
    SetBox(d, "txtName", u"changed");
    way.close(d);
    EXPECT_EQ(part_.dialog(), nullptr) << way.how;
    EXPECT_EQ(IniBytes(), bytes) << way.how;
  }
}

TEST_F(SettingsDialogTest, OneDialogAtATimeKeepingUnsavedEdits) {
  WriteIni(kFile);
  SettingsDialog& first = Open();
  SetBox(first, "txtName", u"editing");
  SettingsDialog& second = Open();
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(Box(second, "txtName"), u"editing");
}

TEST_F(SettingsDialogTest, ReopeningShowsThePosterDetailsAnew) {
  WriteIni(kFile);
  SettingsDialog& d = Open();
  SetBox(d, "txtName", u"lost");
  Click(Get<Gtk::Button>(d, "Command1"));
  WriteIni("jiro\r\n\r\n\r\n\r\nx\r\n");
  SettingsDialog& again = Open();
  EXPECT_EQ(Box(again, "txtName"), u"jiro");
}

TEST_F(SettingsDialogTest, MissingOrShortFileShowsPlaceholdersAndSavingCreatesIt) {
  const struct {
    const char* name;
    std::optional<std::string> bytes;
    std::u16string name_box, mail_box;
  } cases[] = {
      {"no file", std::nullopt, kPlaceholderHandle, kPlaceholderMail},
      {"two lines", "taro\r\npw\r\n", u"taro", kPlaceholderMail},
      {"four lines", "taro\r\npw\r\nm\r\nu\r\n", u"taro", u"m"},
  };
  for (const auto& c : cases) {
    std::remove(ini().c_str());
    if (c.bytes) WriteIni(*c.bytes);
    LoadPosterDetails();
    SettingsDialog& d = Open();
    EXPECT_EQ(Box(d, "txtName"), c.name_box) << c.name;
    EXPECT_EQ(Box(d, "txtMail"), c.mail_box) << c.name;
    Click(Get<Gtk::Button>(d, "cmdSetteiClose"));
    EXPECT_EQ(part_.dialog(), nullptr) << c.name;
    auto lines = ReadLinesCp932(ini());
    ASSERT_TRUE(lines) << c.name;
    ASSERT_EQ(lines->size(), 5u) << c.name;
    EXPECT_EQ((*lines)[0], c.name_box) << c.name;
    EXPECT_EQ((*lines)[4], u"") << c.name;
    struct stat st {};
    stat(ini().c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << c.name;
  }
}

TEST_F(SettingsDialogTest, CharacterOutsideTheCodePageSavesNothing) {
  const struct {
    const char* box;
    const char* field;
  } cases[] = {
      {"txtName", "名前"}, {"txtPWD", "削除PWD"}, {"txtMail", "アドレス"}, {"txtURL", "URL"}};
  for (const auto& c : cases) {
    WriteIni(kFile);
    SettingsDialog& d = Open();
    SetBox(d, "txtName", u"hanako");
    SetBox(d, c.box, u"caf\u00e9 😀");
    Click(Get<Gtk::Button>(d, "cmdSetteiClose"));
    EXPECT_EQ(IniBytes(), kFile) << c.box;
    ASSERT_EQ(part_.dialog(), &d) << c.box;  // still open
    std::string message = Get<Gtk::Label>(d, "lblMessage").get_text();
    EXPECT_NE(message.find(std::string("「") + c.field + "」"), std::string::npos) << message;
    // Mended, the save goes through.
    SetBox(d, c.box, u"ok");
    Click(Get<Gtk::Button>(d, "cmdSetteiClose"));
    EXPECT_EQ(part_.dialog(), nullptr) << c.box;
  }
}

TEST_F(SettingsDialogTest, FailingWriteKeepsTheDialogOpen) {
  fx_.state.Path_Name = fx_.path("missing/folder/");
  SettingsDialog& d = Open();
  Click(Get<Gtk::Button>(d, "cmdSetteiClose"));
  EXPECT_EQ(part_.dialog(), &d);
  EXPECT_EQ(Get<Gtk::Label>(d, "lblMessage").get_text(), "設定ファイルに保存できませんでした。");
}

// The natural height of a text box in a window styled as the dialog is.
int BoxHeightInDialogStyle() {
  Gtk::Window w;
  w.add_css_class("mirune-settei");
  Gtk::Entry e;
  w.set_child(e);
  w.present();
  testing::Pump();
  int min = 0, nat = 0, min_base = 0, nat_base = 0;
  e.measure(Gtk::Orientation::VERTICAL, -1, min, nat, min_base, nat_base);
  w.close();
  return nat;
}

// The dialog's style is part of the program's one style sheet, added to the
// display once: it stays when a dialog closes, and the next opening adds
// nothing (openings do not pile style sheets up on the display).
TEST_F(SettingsDialogTest, TheStyleComesFromTheProgramsOneStyleSheet) {
  int open_height = 0;
  {
    SettingsDialog d(fx_.path(""), fx_.state.poster);
    open_height = BoxHeightInDialogStyle();
  }
  EXPECT_EQ(BoxHeightInDialogStyle(), open_height);
  for (int i = 0; i < 3; ++i) SettingsDialog again(fx_.path(""), fx_.state.poster);
  EXPECT_EQ(BoxHeightInDialogStyle(), open_height);
  // Compact boxes: one text line, less than an entry's usual height.
  Gtk::Window plain;
  Gtk::Entry e;
  plain.set_child(e);
  int min = 0, nat = 0, min_base = 0, nat_base = 0;
  e.measure(Gtk::Orientation::VERTICAL, -1, min, nat, min_base, nat_base);
  EXPECT_LT(open_height, nat);
}

TEST_F(SettingsDialogTest, OpenDialogOutlivesTheMainWindow) {
  WriteIni(kFile);
  Gtk::Fixed other_layout;
  auto part = std::make_unique<SettingsPart>(fx_.context());
  part->Build(other_layout);
  part->cmdOpenSettei_Click();
  SettingsDialog* d = part->dialog();
  ASSERT_NE(d, nullptr);
  bool deleted = false;
  d->signal_destroy().connect([&] { deleted = true; });
  part.reset();  // the main window closes
  testing::Pump();
  ASSERT_FALSE(deleted);
  EXPECT_TRUE(d->get_visible());
  // The main window wrote its closing line 5 meanwhile; the dialog's save
  // keeps it.
  ASSERT_TRUE(WriteFileAtomic(ini(), "taro\r\npw\r\nm@x\r\nhttp://h/\r\n2001/02/03 4:05:06\r\n"));
  SetBox(*d, "txtName", u"late");
  Click(Get<Gtk::Button>(*d, "cmdSetteiClose"));
  EXPECT_EQ(IniBytes(), "late\r\npw\r\nm@x\r\nhttp://h/\r\n2001/02/03 4:05:06\r\n");
  EXPECT_TRUE(testing::WaitFor([&] { return deleted; }));
}

// The client area is 6720 x 3105 twips, 448 x 207 pixels, and no button or
// box grows past its place in it (a caption may run into the empty space
// around it).
TEST_F(SettingsDialogTest, ClientAreaAndControlsKeepTheirSize) {
  WriteIni(kFile);
  SettingsDialog& d = Open();
  ASSERT_TRUE(testing::WaitFor([&] { return d.get_width() > 0; }));
  testing::Pump(std::chrono::milliseconds(200));
  EXPECT_EQ(d.get_width(), 448);
  EXPECT_EQ(d.get_height(), 207);
  Gtk::Widget* layout = d.get_child();
  ASSERT_NE(layout, nullptr);
  int checked = 0;
  for (Gtk::Widget* c = layout->get_first_child(); c; c = c->get_next_sibling()) {
    int width = 0, height = 0;
    c->get_size_request(width, height);
    if (width <= 0 || height <= 0 || c->get_name().empty()) continue;
    if (dynamic_cast<Gtk::Label*>(c) && c->get_name() != "lblMessage") continue;
    SCOPED_TRACE(c->get_name().raw());
    graphene_rect_t r;
    ASSERT_TRUE(gtk_widget_compute_bounds(c->gobj(), layout->gobj(), &r));
    EXPECT_LE(r.size.width, width);
    EXPECT_LE(r.size.height, height);
    EXPECT_LE(r.origin.y + r.size.height, 207);
    ++checked;
  }
  EXPECT_GE(checked, 8);
}

// At the desktop's text DPI the client area and every place grow by
// DPI / 96, whether the dialog opens at that DPI or the DPI changes while
// it is open, and still no button or box grows past its place.
class SettingsTextSizeTest : public SettingsDialogTest, public ::testing::WithParamInterface<int> {
 protected:
  void ExpectLaidOutAt(SettingsDialog& d, int dpi) {
    using testing::Px;
    ASSERT_TRUE(testing::WaitFor([&] { return d.get_width() == Px(6720, dpi); }));
    testing::Pump(std::chrono::milliseconds(200));
    EXPECT_EQ(d.get_height(), Px(3105, dpi));
    const struct {
      const char* name;
      int left, top, width, height;
    } places[] = {
        {"cmdSetteiClose", 360, 2640, 1695, 375}, {"Command1", 2520, 2640, 1695, 375},
        {"txtName", 1200, 480, 2895, 270},        {"txtURL", 1200, 1560, 5175, 270},
        {"Label9", 240, 840, 1095, 255},
    };
    for (const auto& p : places) {
      SCOPED_TRACE(p.name);
      Gtk::Widget& w = Get<Gtk::Widget>(d, p.name);
      EXPECT_EQ(testing::FixedPosition(w), std::make_pair(Px(p.left, dpi), Px(p.top, dpi)));
      int width = 0, height = 0;
      w.get_size_request(width, height);
      EXPECT_EQ(width, Px(p.width, dpi));
      EXPECT_EQ(height, Px(p.height, dpi));
    }
    Gtk::Widget* layout = d.get_child();
    ASSERT_NE(layout, nullptr);
    // As at 96 DPI, a caption may run into the empty space around it.
    EXPECT_GE(testing::ExpectWithinPlaces(*layout, *layout,
                                          [](Gtk::Widget& w) {
                                            return dynamic_cast<Gtk::Label*>(&w) &&
                                                   w.get_name() != "lblMessage";
                                          }),
              7);
    for (Gtk::Widget* c = layout->get_first_child(); c; c = c->get_next_sibling()) {
      graphene_rect_t r;
      ASSERT_TRUE(gtk_widget_compute_bounds(c->gobj(), layout->gobj(), &r));
      EXPECT_LE(r.origin.y + r.size.height, Px(3105, dpi)) << c->get_name().raw();
    }
    EXPECT_NEAR(testing::FontPx(Get(d, "txtName")), 0.9 * testing::DesktopFontPoints() * dpi / 72.0,
                0.5);
  }
};

TEST_P(SettingsTextSizeTest, OpensLaidOutForTheDesktopsDpi) {
  testing::DesktopDpi desktop(GetParam());
  WriteIni(kFile);
  ExpectLaidOutAt(Open(), GetParam());
}

TEST_P(SettingsTextSizeTest, ChangeOfTheDpiLaysTheOpenDialogOutAgain) {
  testing::DesktopDpi desktop(96);
  WriteIni(kFile);
  SettingsDialog& d = Open();
  ExpectLaidOutAt(d, 96);
  desktop.Set(GetParam());
  ExpectLaidOutAt(d, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Dpi, SettingsTextSizeTest, ::testing::Values(96, 120, 144));

}  // namespace
}  // namespace mirune
