#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <memory>

#include "clipboard/clipboard_part.h"
#include "core/layout.h"
#include "platform/gtk_clipboard.h"
#include "tests/fakes/find_widget.h"
#include "tests/fakes/gtk_test_util.h"
#include "tests/fakes/main_fixture.h"

namespace mirune {
namespace {

using testing::Click;
using testing::Find;
using testing::MainFixture;
using testing::WaitFor;

class ClipboardPartTest : public ::testing::Test {
 protected:
  ClipboardPartTest() : part_(fx_.context()) { part_.Build(fx_.fixed); }
  Gtk::Button& button(const char* name) {
    auto* b = Find<Gtk::Button>(fx_.fixed, name);
    EXPECT_NE(b, nullptr) << name;
    return *b;
  }
  MainFixture fx_{"clip"};
  ClipboardPart part_;
};

TEST_F(ClipboardPartTest, ButtonsSitLeftOfTheTitleBox) {
  for (const char* name : {"cmdCopyUrl", "commandInyou"}) {
    Gtk::Button& b = button(name);
    double x = 0, y = 0;
    testing::ChildPosition(GTK_WIDGET(fx_.fixed.gobj()), GTK_WIDGET(b.gobj()), x, y);
    int w = 0, h = 0;
    b.get_size_request(w, h);
    EXPECT_LE(x + w, TwipsToPx(3840)) << name;  // textURL's left edge
    EXPECT_GE(y, TwipsToPx(7320)) << name;      // the band between the panes
    EXPECT_LE(y + h, TwipsToPx(7800)) << name;  // the lower pane's top
  }
}

TEST_F(ClipboardPartTest, ButtonsCarryTheirCaptions) {
  const std::pair<const char*, const char*> captions[] = {
      {"cmdCopyUrl", "URLをクリップボードにコピー"},
      {"commandInyou", "引用符号［>>］をクリップボードに付加"},
  };
  for (const auto& [name, caption] : captions) {
    auto* label = dynamic_cast<Gtk::Label*>(button(name).get_child());
    ASSERT_NE(label, nullptr) << name;
    EXPECT_EQ(label->get_text().raw(), caption) << name;
  }
}

TEST_F(ClipboardPartTest, CopyUrlClearsThenSetsTheRewrittenAddress) {
  const struct {
    std::u16string location, expected;
  } cases[] = {
      {u"http://bbs.test/rail/012345/3", u"http://bbs.test/rail/012345/3"},
      {u"file:///tmp/app/wb1.htm", u""},
      {u"http://bbs.test/x_slink12", u"http://bbs.test/x12.html"},
  };
  for (const auto& c : cases) {
    fx_.WB1.SetLocation(c.location);
    fx_.clipboard.text = u"old";
    int clears = fx_.clipboard.clears;
    Click(button("cmdCopyUrl"));
    EXPECT_EQ(fx_.clipboard.clears, clears + 1);
    EXPECT_EQ(fx_.clipboard.text, c.expected);
  }
  // The panes are only read.
  EXPECT_TRUE(fx_.WB1.navigations.empty());
  EXPECT_TRUE(fx_.WB2.navigations.empty());
}

TEST_F(ClipboardPartTest, QuoteReplacesTheClipboardText) {
  const struct {
    std::u16string text, expected;
  } cases[] = {
      {u"", u"\r>>"},
      {u"a\r\nb\r\n", u"\r>>a\r>>b\r>>"},
      {u"a\nb", u"\r>>a\nb"},
  };
  for (const auto& c : cases) {
    fx_.clipboard.text = c.text;
    fx_.clipboard.history.clear();
    Click(button("commandInyou"));
    EXPECT_EQ(fx_.clipboard.text, c.expected);
    EXPECT_EQ(fx_.clipboard.history, std::vector<std::u16string>{c.expected});
  }
  EXPECT_EQ(fx_.clipboard.clears, 3);
}

// The system clipboard of the (virtual) display, in a shown window.
class SystemClipboardTest : public ::testing::Test {
 protected:
  SystemClipboardTest() {
    fx_.window.present();
    clipboard_ = std::make_unique<GtkClipboard>();
  }
  std::u16string Read() {
    bool done = false;
    std::u16string got;
    clipboard_->GetText([&](std::u16string t) {
      got = std::move(t);
      done = true;
    });
    EXPECT_TRUE(WaitFor([&] { return done; }));
    return got;
  }
  MainFixture fx_{"sysclip"};
  std::unique_ptr<GtkClipboard> clipboard_;
};

TEST_F(SystemClipboardTest, RoundTripKeepsEveryCharacter) {
  const std::u16string text = u"引用\r\ncafé 😀\nx";
  clipboard_->SetText(text);
  EXPECT_EQ(Read(), text);
  clipboard_->Clear();
  EXPECT_EQ(Read(), u"");
}

TEST_F(SystemClipboardTest, QuoteButtonOnTheSystemClipboard) {
  PartContext ctx{fx_.state, fx_.controls, fx_.addresses, fx_.fetch,
                  fx_.waits, fx_.clock,    *clipboard_,   {}};
  ClipboardPart part(ctx);
  part.Build(fx_.fixed);
  clipboard_->SetText(u"a\r\nb");
  part.commandInyou_Click();
  std::u16string got;
  ASSERT_TRUE(WaitFor([&] {
    got = Read();
    return got == u"\r>>a\r>>b";
  })) << "clipboard holds "
      << got.size() << " characters";
}

TEST_F(SystemClipboardTest, PendingReadIsDroppedWhenTheClipboardGoes) {
  clipboard_->SetText(u"x");
  bool called = false;
  clipboard_->GetText([&](std::u16string) { called = true; });
  clipboard_.reset();
  testing::Pump();
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace mirune
