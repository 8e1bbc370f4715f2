// SPDX-License-Identifier: GPL-3.0-or-later
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "clipboard/clipboard_logic.h"
#include "clipboard/clipboard_part.h"
#include "common/utf.h"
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
using testing::Pump;
using testing::WaitFor;

class ClipboardPartTest : public ::testing::Test {
 protected:
  ClipboardPartTest() : part_(fx_.context()) { part_.Build(fx_.fixed); }
  // Looks up a button by widget name under fx_.fixed. A missing name shows up as a test failure
  // that names it.
  Gtk::Button& button(const char* name) {
    auto* b = Find<Gtk::Button>(fx_.fixed, name);
    EXPECT_NE(b, nullptr) << name;
    return *b;
  }
  MainFixture fx_{"clip"};
  // Declared after fx_, so fx_ is already built when the constructor passes fx_.context() to
  // part_. Swapping the two members would hand part_ a fixture that is not yet constructed.
  ClipboardPart part_;
};

TEST_F(ClipboardPartTest, ButtonsSitLeftOfTheTitleBox) {
  for (const char* name : {"cmdCopyUrl", "commandInyou"}) {
    Gtk::Button& b = button(name);
    double x = 0, y = 0;
    // ChildPosition fills x and y with the button's position relative to the fixed container, in
    // pixels. The bounds below are twip figures turned into pixels by TwipsToPx.
    testing::ChildPosition(GTK_WIDGET(fx_.fixed.gobj()), GTK_WIDGET(b.gobj()), x, y);
    int w = 0, h = 0;
    // The button's requested size, not its allocation, is what the band checks add to x and y.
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

TEST_F(ClipboardPartTest, CopyUrlSetsTheRewrittenAddressOnce) {
  const struct {
    std::u16string location, expected;
  } cases[] = {
      {u"http://bbs.test/rail/012345/3", u"http://bbs.test/rail/012345/3"},
      {u"file:///tmp/app/wb1.htm", u""},
      {u"http://bbs.test/x_slink12", u"http://bbs.test/x12.html"},
  };
  for (const auto& c : cases) {
    // The pane's address is what cmdCopyUrl rewrites through CopyAddressOf. For example,
    // "x_slink12" becomes "x12.html", and a local wb1.htm page becomes the empty text.
    fx_.WB1.SetLocation(c.location);
    // The text and history are reset for each case, so the history holds only the sets made by
    // this one click.
    fx_.clipboard.text = u"old";
    fx_.clipboard.history.clear();
    Click(button("cmdCopyUrl"));
    // One claim of the clipboard: setting replaces the old text, and no
    // separate clear races the new owner.
    EXPECT_EQ(fx_.clipboard.clears, 0);
    EXPECT_EQ(fx_.clipboard.history, std::vector<std::u16string>{c.expected});
    EXPECT_EQ(fx_.clipboard.text, c.expected);
  }
  // The panes are only read.
  EXPECT_TRUE(fx_.WB1.navigations.empty());
  EXPECT_TRUE(fx_.WB2.navigations.empty());
}

// Each click must replace the clipboard text with QuoteText of the text that was there, in exactly
// one set and with no clear.
TEST_F(ClipboardPartTest, QuoteReplacesTheClipboardText) {
  const struct {
    std::u16string text, expected;
  } cases[] = {
      {u"", u"\r>>"},
      {u"a\r\nb\r\n", u"\r>>a\r>>b\r>>"},
      {u"a\nb", u"\r>>a\r>>b"},  // text copied on this desktop ends lines in LF
  };
  for (const auto& c : cases) {
    fx_.clipboard.text = c.text;
    fx_.clipboard.history.clear();
    Click(button("commandInyou"));
    EXPECT_EQ(fx_.clipboard.text, c.expected);
    EXPECT_EQ(fx_.clipboard.history, std::vector<std::u16string>{c.expected});
  }
  // Counted over all three cases, so a clear on any click fails here.
  EXPECT_EQ(fx_.clipboard.clears, 0);
}

// The system clipboard of the (virtual) display, in a shown window.
class SystemClipboardTest : public ::testing::Test {
 protected:
  SystemClipboardTest() {
    fx_.window.present();
    clipboard_ = std::make_unique<GtkClipboard>();
  }
  // GetText answers through a callback, so Read pumps the loop through WaitFor until the callback
  // runs. On timeout the expectation fails and the empty string comes back.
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

// The text mixes CR LF, a lone LF and a character outside the BMP, so any line-end or surrogate
// change would show. After Clear, the read gives the empty text.
TEST_F(SystemClipboardTest, RoundTripKeepsEveryCharacter) {
  const std::u16string text = u"引用\r\ncafé 😀\nx";
  clipboard_->SetText(text);
  EXPECT_EQ(Read(), text);
  clipboard_->Clear();
  EXPECT_EQ(Read(), u"");
}

TEST_F(SystemClipboardTest, QuoteButtonOnTheSystemClipboard) {
  // This is the same context as the fixture's, except the real GtkClipboard stands in for the fake
  // one.
  PartContext ctx{fx_.state, fx_.controls, fx_.addresses, fx_.fetch,
                  fx_.waits, fx_.clock,    *clipboard_,   {}};
  ClipboardPart part(ctx);
  part.Build(fx_.fixed);
  clipboard_->SetText(u"a\r\nb");
  part.commandInyou_Click();
  std::u16string got;
  // Retried rather than read once, because the quote is set only after the part has read the
  // clipboard.
  ASSERT_TRUE(WaitFor([&] {
    got = Read();
    return got == u"\r>>a\r>>b";
  })) << "clipboard holds "
      << got.size() << " characters";
}

// The clipboard is destroyed while its read is pending, then the loop is pumped. The callback,
// which captures the local `called`, must never run.
TEST_F(SystemClipboardTest, PendingReadIsDroppedWhenTheClipboardGoes) {
  clipboard_->SetText(u"x");
  bool called = false;
  clipboard_->GetText([&](std::u16string) { called = true; });
  clipboard_.reset();
  testing::Pump();
  EXPECT_FALSE(called);
}

// What a user does: press a button, then paste in another program. The
// other program (xclip, started while the reader's main loop runs) reads
// the exact text after each press, ten times in a row for each button.
class OutsideProgramTest : public SystemClipboardTest {
 protected:
  // The clipboard's text as another program reads it; nullopt when it
  // gets nothing within five seconds.
  std::optional<std::string> ReadFromOutside() {
    GError* error = nullptr;
    // Runs "xclip -o -selection clipboard" with stdout piped and stderr silenced. The reader's
    // main loop keeps running meanwhile, so the reader can answer xclip's request.
    GSubprocess* xclip =
        g_subprocess_new(static_cast<GSubprocessFlags>(G_SUBPROCESS_FLAGS_STDOUT_PIPE |
                                                       G_SUBPROCESS_FLAGS_STDERR_SILENCE),
                         &error, "xclip", "-o", "-selection", "clipboard", nullptr);
    if (!xclip) {
      ADD_FAILURE() << "cannot start xclip: " << error->message;
      g_error_free(error);
      return std::nullopt;
    }
    // outcome lives on this stack frame, and the callback gets only its address. The waits below
    // keep this frame alive until the callback has set done.
    struct Outcome {
      bool done = false;
      std::optional<std::string> text;
    } outcome;
    g_subprocess_communicate_async(
        xclip, nullptr, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
          auto* o = static_cast<Outcome*>(data);
          auto* process = G_SUBPROCESS(source);
          GBytes* out = nullptr;
          // The text is set only when communication finished, xclip exited successfully and output
          // exists. Otherwise it stays nullopt, which fails the comparison in the caller.
          if (g_subprocess_communicate_finish(process, result, &out, nullptr, nullptr) &&
              g_subprocess_get_successful(process) && out) {
            gsize size = 0;
            const auto* bytes = static_cast<const char*>(g_bytes_get_data(out, &size));
            // g_bytes_get_data may give null for empty output. The "" fallback with size 0 then
            // yields an empty string.
            o->text = std::string(bytes ? bytes : "", size);
          }
          if (out) g_bytes_unref(out);
          o->done = true;
        },
        &outcome);
    // If xclip hangs for five seconds, it is forced to exit and the loop is pumped again so the
    // completion callback can still set done.
    if (!WaitFor([&] { return outcome.done; }, std::chrono::seconds(5))) {
      g_subprocess_force_exit(xclip);
      WaitFor([&] { return outcome.done; }, std::chrono::seconds(5));
    }
    g_object_unref(xclip);
    return outcome.text;
  }
};

TEST_F(OutsideProgramTest, AnotherProgramReadsWhatEachButtonSet) {
  if (!g_find_program_in_path("xclip")) GTEST_SKIP() << "xclip is not installed";
  PartContext ctx{fx_.state, fx_.controls, fx_.addresses, fx_.fetch,
                  fx_.waits, fx_.clock,    *clipboard_,   {}};
  ClipboardPart part(ctx);
  part.Build(fx_.fixed);
  Pump(std::chrono::milliseconds(200));

  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE("copy " + std::to_string(i));
    // Each press uses a different thread address, for example ".../012343" for i = 3. A read that
    // saw the previous press's text would therefore fail.
    const std::u16string thread = u"http://bbs.test/rail/01234" + FromUtf8(std::to_string(i));
    fx_.WB1.SetLocation(thread + u"/");
    Click(*Find<Gtk::Button>(fx_.fixed, "cmdCopyUrl"));
    const std::u16string expected = CopyAddressOf(thread + u"/");
    // The address has neither "_slink" nor "wb1.htm", so it must survive unchanged. An empty
    // expectation would let a failed copy pass.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(ReadFromOutside(), ToUtf8(expected));
  }

  std::u16string expected = u"一行目\r\n二行目";
  clipboard_->SetText(expected);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE("quote " + std::to_string(i));
    Click(*Find<Gtk::Button>(fx_.fixed, "commandInyou"));
    // Each press quotes the previous result, so the text grows. "\r>>一行目\r>>二行目" becomes
    // "\r>>\r>>>>一行目\r>>>>二行目", because the leading CR opens an empty first line.
    expected = QuoteText(expected);
    // The quote is set once the reader has read its own clipboard.
    ASSERT_TRUE(WaitFor([&] { return Read() == expected; }));
    EXPECT_EQ(ReadFromOutside(), ToUtf8(expected));
  }
}

// Text copied on this desktop ends its lines with LF: every line gets its
// quote mark, and the other program reads exactly the quotation.
TEST_F(OutsideProgramTest, QuoteOfEveryKindOfLineEndAsAnotherProgramReadsIt) {
  if (!g_find_program_in_path("xclip")) GTEST_SKIP() << "xclip is not installed";
  PartContext ctx{fx_.state, fx_.controls, fx_.addresses, fx_.fetch,
                  fx_.waits, fx_.clock,    *clipboard_,   {}};
  ClipboardPart part(ctx);
  part.Build(fx_.fixed);
  Pump(std::chrono::milliseconds(200));
  const struct {
    const char* name;
    std::u16string copied;
    std::string read;  // UTF-8, as xclip prints it
  } cases[] = {
      {"LF", u"一行目\n二行目\n三行目", "\r>>一行目\r>>二行目\r>>三行目"},
      {"CR LF", u"一行目\r\n二行目", "\r>>一行目\r>>二行目"},
      {"lone CR", u"a\rb", "\r>>a\r>>b"},
      {"mixed", u"a\nb\r\nc\rd", "\r>>a\r>>b\r>>c\r>>d"},
      {"trailing LF", u"段落\n", "\r>>段落\r>>"},
      {"empty lines between", u"a\n\nb", "\r>>a\r>>\r>>b"},
      {"empty", u"", "\r>>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clipboard_->SetText(c.copied);
    // Waits until the reader itself sees the copied text. Otherwise the click could quote the
    // previous case's quotation.
    ASSERT_TRUE(WaitFor([&] { return Read() == c.copied; }));
    Click(*Find<Gtk::Button>(fx_.fixed, "commandInyou"));
    // The expectation is kept in UTF-8 for comparing with xclip's output and turned into UTF-16
    // for comparing with the reader's own read.
    const std::u16string quoted = FromUtf8(c.read);
    ASSERT_TRUE(WaitFor([&] { return Read() == quoted; }));
    EXPECT_EQ(ReadFromOutside(), c.read);
  }
}

}  // namespace
}  // namespace mirune
