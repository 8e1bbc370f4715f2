// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "common/cp932.h"
#include "common/file_write.h"
#include "common/text_lines.h"
#include "core/gtk_text.h"
#include "reading/read_log.h"
#include "reading/reading_part.h"
#include "reading/reply_form.h"
#include "tests/fakes/find_widget.h"
#include "tests/fakes/gtk_test_util.h"
#include "tests/fakes/main_fixture.h"
#include "tests/fakes/poster.h"

namespace mirune {
namespace {

using testing::Click;
using testing::Find;
using testing::MainFixture;

// The thread number and the comment count are cut from this file name, which is why the visit
// tests expect 123456 as the thread number, 42 in txtAllComment and the log line "123456,42".
constexpr char16_t kThreadUrl[] = u"http://bbs.test/hikoshima/123456_42.html";
// The form check accepts this text as a thread page; an empty text gets no reply form.
constexpr char16_t kThreadPage[] = u"<html>スレッド 投稿番号 1</html>";

// Each test gets its own fixture directory and a ReadingPart built into the fixture's fixed
// container. The poster handle holds a quote and an ampersand, so the written form has to carry
// them through its attribute values.
class ReadingWindowTest : public ::testing::Test {
 protected:
  // The initializer reads f, so f has to be declared before part; members are built in declaration
  // order.
  ReadingWindowTest() : part(f.context()) {
    part.Build(f.fixed);
    testing::SetPosterField(f.state, &PosterFields::handle, u"太郎\"&");
    testing::SetPosterField(f.state, &PosterFields::pass, u"pw");
    testing::SetPosterField(f.state, &PosterFields::mail, u"taro@example.jp");
    testing::SetPosterField(f.state, &PosterFields::homepage, u"http://home.test/");
  }

  // WB1 arrives at `url` (title `title`), whose text the fetch answers.
  void Arrive(const std::u16string& url, const std::u16string& title = u"題",
              std::optional<std::u16string> text = std::nullopt) {
    // The fetch answer is registered before the handler runs, because the handler may ask for it.
    // A nullopt text makes that fetch fail.
    f.WB1.SetLocation(url, title);
    f.fetch.pages[url] = text;
    // The handler is called directly, standing in for the navigation-complete signal.
    part.WB1_NavigateComplete2();
  }
  std::u16string Text(Gtk::Entry* e) { return GetText(*e); }
  Gtk::Button& Button(const std::string& name) {
    Gtk::Button* b = Find<Gtk::Button>(f.fixed, name);
    EXPECT_NE(b, nullptr) << name;
    return *b;
  }
  // Gives an empty vector when the log is missing or unreadable, so empty() means "never written".
  std::vector<std::u16string> LogLines(const std::string& room = "hikoshima") {
    return ReadLinesCp932(f.path("log/" + room + ".log")).value_or(std::vector<std::u16string>{});
  }

  // Declared before part: see the constructor.
  MainFixture f{"reading"};
  ReadingPart part;
};

TEST_F(ReadingWindowTest, ButtonsAreBuiltWithTheirCaptions) {
  EXPECT_EQ(Button("cmdShowSled").get_label(), "表示");
  EXPECT_EQ(Button("commandMSGNoClear").get_label(), "Clear");
  EXPECT_EQ(Button("cmdPost").get_label(), "新規投稿");
  double x = 0, y = 0;
  testing::ChildPosition(GTK_WIDGET(f.fixed.gobj()), GTK_WIDGET(Button("cmdPost").gobj()), x, y);
  // At 15 twips per pixel, 12000 twips is 800 px and 3120 twips is 208 px.
  EXPECT_EQ(x, 800);  // 12000 twips
  EXPECT_EQ(y, 208);  // 3120 twips
}

TEST_F(ReadingWindowTest, ThreadPageFillsTheBoxesRecordsTheVisitAndShowsTheReplyForm) {
  Arrive(kThreadUrl, u"スレッドの題", kThreadPage);

  EXPECT_EQ(f.state.bbs_number, u"123456");
  EXPECT_EQ(Text(f.controls.textMSGNo), u"123456");
  EXPECT_EQ(Text(f.controls.txtAllComment), u"42");
  EXPECT_EQ(Text(f.controls.txtLastCommentNo), u"0");
  EXPECT_EQ(Text(f.controls.Text5), kFirstReadMessage);
  // A new log is seeded with a second line, "100000,0", and these boxes match that line.
  EXPECT_EQ(Text(f.controls.Text6), u"0");
  EXPECT_EQ(Text(f.controls.Text7), u"100000");
  EXPECT_EQ(Text(f.controls.Text8), u"0");

  const std::string log_bytes = ReadFileBytes(f.path("log/hikoshima.log")).value_or("");
  std::vector<std::u16string> lines = LogLines();
  // After one visit the log already holds 100 lines, with the visit on top.
  ASSERT_EQ(lines.size(), 100u);
  EXPECT_EQ(lines[0], u"123456,42");
  EXPECT_EQ(lines[1], u"100000,0");
  // The 21 bytes are "123456,42\r\n" (11) plus "100000,0\r\n" (10), so the log is written with
  // CRLF line ends.
  EXPECT_EQ(log_bytes.substr(0, 21), "123456,42\r\n100000,0\r\n");

  const std::string form_path = f.path("comment.htm");
  EXPECT_EQ(f.fetch.requests, std::vector<std::u16string>{kThreadUrl});
  EXPECT_EQ(f.WB2.last_navigation(), FromUtf8(form_path));
  const ReplyFormValues values{u"http://bbs.test/", u"hikoshima", u"123456",
                               u"太郎\"&",          u"pw",        u"taro@example.jp",
                               u"http://home.test/"};
  // The form takes the base URL and the room from the thread URL, and the poster fields from
  // state. It is written as CP932 bytes.
  EXPECT_EQ(ReadFileBytes(form_path), EncodeCp932(BuildReplyForm(values)).bytes);
  struct stat st {};
  ASSERT_EQ(stat(form_path.c_str(), &st), 0);
  // The form carries the password, so only the owner may read or write it.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(Text(f.controls.textURL), u"スレッドの題");

  // The second visit reports the count stored by the first.
  Arrive(u"http://bbs.test/hikoshima/123456_5.html", u"スレッドの題", kThreadPage);
  // The second visit shows the count stored by the first (42). The log's top line is then replaced
  // with the new count, not added as another line.
  EXPECT_EQ(Text(f.controls.Text5), kReadBeforeMessage);
  EXPECT_EQ(Text(f.controls.txtLastCommentNo), u"42");
  EXPECT_EQ(LogLines()[0], u"123456,5");
}

TEST_F(ReadingWindowTest, TheCurrentRoomChoosesTheLog) {
  f.state.para0 = u"mono";
  Arrive(u"http://bbs.test/mono/654321_7.html", u"題", kThreadPage);
  EXPECT_EQ(LogLines("mono")[0], u"654321,7");
  EXPECT_TRUE(LogLines("hikoshima").empty());
}

TEST_F(ReadingWindowTest, FullLogKeepsTheStatusFields) {
  std::vector<std::u16string> lines;
  // 100 entries, 400000 to 400099, make the log full before the visit.
  for (int k = 0; k < 100; ++k) lines.push_back(FromUtf8(std::to_string(400000 + k)) + u",1");
  ASSERT_TRUE(EnsureDirectory(f.path("log")));
  ASSERT_EQ(WriteTextCp932(f.path("log/hikoshima.log"), JoinLinesCrLf(lines)),
            TextWriteResult::kOk);
  SetText(*f.controls.Text5, u"前の結果");
  SetText(*f.controls.txtLastCommentNo, u"9");
  Arrive(kThreadUrl, u"題", kThreadPage);
  // With a full log the status text is not rewritten, but the last-read count still drops to 0.
  EXPECT_EQ(Text(f.controls.Text5), u"前の結果");
  EXPECT_EQ(Text(f.controls.txtLastCommentNo), u"0");
  EXPECT_EQ(LogLines()[0], u"123456,42");
}

// The help text lacks the marker a thread page carries. The page is still fetched, but no form is
// made, and the thread and the log stay as they were.
TEST_F(ReadingWindowTest, PageOutsideTheBbsKeepsTheThreadButIsFetched) {
  Arrive(kThreadUrl, u"題", kThreadPage);
  const std::size_t wb2_navigations = f.WB2.navigations.size();
  const std::string log_before = ReadFileBytes(f.path("log/hikoshima.log")).value_or("");

  Arrive(u"file:///help/index.htm", u"使い方", u"<html>help</html>");
  EXPECT_EQ(f.state.bbs_number, u"123456");
  EXPECT_EQ(Text(f.controls.textMSGNo), u"123456");
  EXPECT_EQ(ReadFileBytes(f.path("log/hikoshima.log")), log_before);
  EXPECT_EQ(f.fetch.requests.back(), u"file:///help/index.htm");
  EXPECT_EQ(f.WB2.navigations.size(), wb2_navigations);  // no marker: WB2 stays
  EXPECT_EQ(Text(f.controls.textURL), u"使い方");
}

// Each of the three flags reaches the same outcome at a room's top page. The thread is forgotten,
// WB2 is stopped once and sent to the help page, and the flag is reset. No fetch is made for any
// of them.
TEST_F(ReadingWindowTest, NoThreadKnownShowsTheHelpPageAndClearsTheFlag) {
  for (const PageOrigin status : {PageOrigin::kOther, PageOrigin::kList, PageOrigin::kRolling}) {
    f.state.status = status;
    const int stops = f.WB2.stop_calls;
    Arrive(u"http://bbs.test/hikoshima/", u"彦島", kThreadPage);  // a room's top page
    EXPECT_EQ(f.state.bbs_number, u"");
    EXPECT_EQ(Text(f.controls.txtAllComment), u"0");
    EXPECT_EQ(f.state.status, PageOrigin::kOther);
    EXPECT_EQ(f.WB2.stop_calls, stops + 1);
    EXPECT_EQ(f.WB2.last_navigation(), u"file:///help/index2.htm");
  }
  EXPECT_TRUE(f.fetch.requests.empty());
  EXPECT_EQ(Text(f.controls.textURL), u"");
}

// While the list is being built, an arrival only resets the flag. It causes no stop, no fetch, no
// WB2 navigation and no title write.
TEST_F(ReadingWindowTest, ListFlagIsClearedAndNothingElseHappens) {
  Arrive(kThreadUrl, u"題", kThreadPage);
  const std::size_t wb2_navigations = f.WB2.navigations.size();
  const std::size_t fetches = f.fetch.requests.size();
  SetText(*f.controls.textURL, u"リスト作成中");
  f.state.status = PageOrigin::kList;
  Arrive(u"file:///app/wb1.htm", u"wb1.htm", kThreadPage);
  EXPECT_EQ(f.state.status, PageOrigin::kOther);
  EXPECT_EQ(f.WB2.navigations.size(), wb2_navigations);
  EXPECT_EQ(f.WB2.stop_calls, 0);
  EXPECT_EQ(f.fetch.requests.size(), fetches);
  EXPECT_EQ(Text(f.controls.textURL), u"リスト作成中");
}

// The rolling flag stops WB2 and sends it to listen.html on the host WB1 arrived at, without a
// fetch.
TEST_F(ReadingWindowTest, RollingFlagShowsTheOtherProgramme) {
  Arrive(kThreadUrl, u"題", kThreadPage);
  const std::size_t fetches = f.fetch.requests.size();
  f.state.status = PageOrigin::kRolling;
  Arrive(u"http://other.test/", u"よそ", kThreadPage);
  EXPECT_EQ(f.state.status, PageOrigin::kOther);
  EXPECT_EQ(f.WB2.stop_calls, 1);
  EXPECT_EQ(f.WB2.last_navigation(), u"http://other.test/listen.html");
  EXPECT_EQ(f.fetch.requests.size(), fetches);
}

// A failed fetch writes no form and leaves WB2 with only its one earlier navigation, yet the title
// is still shown.
TEST_F(ReadingWindowTest, FailedFetchKeepsWb2AndStillShowsTheTitle) {
  f.state.bbs_number = u"123456";
  f.WB2.Navigate(u"file:///before.htm");
  Arrive(u"http://elsewhere.test/page.html", u"よそのページ", std::nullopt);
  EXPECT_EQ(f.WB2.navigations.size(), 1u);
  EXPECT_EQ(Text(f.controls.textURL), u"よそのページ");
  EXPECT_FALSE(ReadFileBytes(f.path("comment.htm")).has_value());
}

// The reader's own pages blank the title box rather than show their file name.
TEST_F(ReadingWindowTest, ReadersOwnPagesLeaveTheTitleBoxEmpty) {
  for (const std::u16string title : {u"wb1.htm", u"default.htm"}) {
    f.state.bbs_number = u"123456";
    SetText(*f.controls.textURL, u"前の題");
    Arrive(u"file:///app/" + title, title, u"");
    EXPECT_EQ(Text(f.controls.textURL), u"");
  }
}

// The title box follows a late title only while it still holds what the arrival wrote.
TEST_F(ReadingWindowTest, TitleArrivingAfterThePageFollowsIntoTheTitleBox) {
  Arrive(kThreadUrl, u"", kThreadPage);
  f.WB1.ChangeTitle(u"彦島の話題");
  EXPECT_EQ(Text(f.controls.textURL), u"彦島の話題");

  // Once another writer has used the box, a late title leaves it alone.
  SetText(*f.controls.textURL, u"しばらくお待ち下さい");
  f.WB1.ChangeTitle(u"別の題");
  EXPECT_EQ(Text(f.controls.textURL), u"しばらくお待ち下さい");

  // The list page's arrival does not write the box, and neither does its title.
  Arrive(kThreadUrl, u"", kThreadPage);
  SetText(*f.controls.textURL, u"表示したいスレッドをクリックしてください。");
  f.state.status = PageOrigin::kList;
  Arrive(u"file:///app/wb1.htm", u"", kThreadPage);
  f.WB1.ChangeTitle(u"wb1.htm");
  EXPECT_EQ(Text(f.controls.textURL), u"表示したいスレッドをクリックしてください。");
}

// The room is always hikoshima, whatever para0 holds. The box text is used as typed: an empty box
// gives "/.html", and a leading space is kept.
TEST_F(ReadingWindowTest, ShowOpensTheTypedNumberInHikoshima) {
  f.state.para0 = u"mono";
  Click(Button("cmdShowSled"));
  EXPECT_EQ(f.WB1.last_navigation(), u"http://bbs.test/hikoshima/.html");
  SetText(*f.controls.textMSGNo, u" 200021");
  Click(Button("cmdShowSled"));
  EXPECT_EQ(f.WB1.last_navigation(), u"http://bbs.test/hikoshima/ 200021.html");
}

// Clearing the box leaves the remembered thread number untouched.
TEST_F(ReadingWindowTest, ClearEmptiesTheBoxOnly) {
  Arrive(kThreadUrl, u"題", kThreadPage);
  Click(Button("commandMSGNoClear"));
  EXPECT_EQ(Text(f.controls.textMSGNo), u"");
  EXPECT_EQ(f.state.bbs_number, u"123456");
}

// The count boxes are set to an ideographic space (U+3000) while the new-thread page loads. On
// arrival, "new_sl" is taken as the thread number and logged with count 0 in the room's own log.
TEST_F(ReadingWindowTest, NewThreadCommandAndItsArrival) {
  f.state.para0 = u"ube";
  Click(Button("cmdPost"));
  EXPECT_EQ(f.WB1.last_navigation(), u"http://bbs.test/program/new_sl.php3?room_name=ube");
  EXPECT_EQ(f.WB2.last_navigation(), u"file:///help/index2.htm");
  EXPECT_EQ(Text(f.controls.txtAllComment), u"\u3000");
  EXPECT_EQ(Text(f.controls.txtLastCommentNo), u"\u3000");

  Arrive(f.WB1.LocationURL(), u"新規投稿", u"<html>new</html>");
  EXPECT_EQ(Text(f.controls.textMSGNo), u"new_sl");
  EXPECT_EQ(Text(f.controls.txtAllComment), u"0");
  EXPECT_EQ(LogLines("ube")[0], u"new_sl,0");
}

// The engine gives the page WB1 has loaded: the check costs no request.
TEST_F(ReadingWindowTest, ReplyFormCheckReadsThePageFromTheEngine) {
  // Each case lists what the engine answers, how many fetches that leads to, and whether a form
  // results.
  const struct {
    const char* name;
    std::optional<std::u16string> engine;  // nullopt: the engine cannot give it
    std::size_t requests;
    bool form;
  } cases[] = {
      {"engine gives the thread page", kThreadPage, 0, true},
      {"engine gives an error page", u"", 0, false},
      {"engine cannot give it: fetched", std::nullopt, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh fixture for each case keeps the read, fetch and navigation counters at zero.
    MainFixture fx("reading");
    ReadingPart p(fx.context());
    p.Build(fx.fixed);
    fx.WB1.main_resource = c.engine;
    fx.fetch.pages[kThreadUrl] = kThreadPage;
    fx.WB1.SetLocation(kThreadUrl, u"題");
    p.WB1_NavigateComplete2();
    EXPECT_EQ(fx.WB1.resource_reads, 1);
    EXPECT_EQ(fx.fetch.requests.size(), c.requests);
    EXPECT_EQ(ReadFileBytes(fx.path("comment.htm")).has_value(), c.form);
    EXPECT_EQ(fx.WB2.navigations.size(), c.form ? 1u : 0u);
    EXPECT_EQ(GetText(*fx.controls.textURL), u"題");
    // The check ends inside the handler here, because the engine's answer is not held back.
    EXPECT_FALSE(p.CheckWaits());
  }
}

// A check still waiting when WB1 goes elsewhere (or arrives at another
// page) is dropped: WB2 never shows an earlier thread's form.
TEST_F(ReadingWindowTest, StaleReplyFormCheckIsDropped) {
  const std::u16string other = u"http://bbs.test/hikoshima/654321_7.html";
  // Engine reads wait until CompleteResourceRead, so a check can be overtaken.
  f.WB1.hold_resource = true;
  f.WB1.main_resource = kThreadPage;
  SetText(*f.controls.textURL, u"前の題");

  // WB1 leaves the thread before its check ends.
  f.WB1.SetLocation(kThreadUrl, u"題");
  part.WB1_NavigateComplete2();
  EXPECT_TRUE(part.CheckWaits());
  // WB1 moves on while the check waits. The answer that comes back afterwards is dropped, so no
  // form and no title are written.
  f.WB1.Navigate(u"http://bbs.test/hikoshima/");
  ASSERT_TRUE(f.WB1.CompleteResourceRead());
  EXPECT_FALSE(part.CheckWaits());
  EXPECT_TRUE(f.WB2.navigations.empty());
  EXPECT_FALSE(ReadFileBytes(f.path("comment.htm")).has_value());
  // The title is written when a check ends, so a dropped check leaves the old title in place.
  EXPECT_EQ(Text(f.controls.textURL), u"前の題");

  // WB1 arrives at another thread before the first one's check ends: only
  // the second thread's form is written and shown.
  f.WB1.SetLocation(kThreadUrl, u"題");
  part.WB1_NavigateComplete2();
  f.WB1.SetLocation(other, u"別の題");
  part.WB1_NavigateComplete2();
  // Both reads are pending; only the newer one may write the form.
  EXPECT_EQ(f.WB1.HeldResourceReads(), 2u);
  // The first answer is dropped, and the check keeps waiting for the second.
  ASSERT_TRUE(f.WB1.CompleteResourceRead());  // the first thread's answer
  EXPECT_TRUE(f.WB2.navigations.empty());
  EXPECT_TRUE(part.CheckWaits());
  ASSERT_TRUE(f.WB1.CompleteResourceRead());
  ASSERT_EQ(f.WB2.navigations.size(), 1u);
  const std::optional<std::string> form = ReadFileBytes(f.path("comment.htm"));
  ASSERT_TRUE(form.has_value());
  // The form holds the second thread's number (654321).
  EXPECT_NE(DecodeCp932(*form).find(u"VALUE=\"654321\""), std::u16string::npos);
  EXPECT_EQ(Text(f.controls.textURL), u"別の題");
  // The engine gave both pages, so no fallback fetch was made.
  EXPECT_TRUE(f.fetch.requests.empty());

  // A fallback fetch still waiting is cancelled by the next arrival.
  f.WB1.hold_resource = false;
  f.WB1.main_resource = std::nullopt;
  // The fetch is held, so the second arrival finds it still waiting and cancels it.
  f.fetch.hold = true;
  f.WB1.SetLocation(kThreadUrl, u"題");
  part.WB1_NavigateComplete2();
  EXPECT_EQ(f.fetch.Waiting(), 1u);
  f.WB1.SetLocation(u"http://bbs.test/hikoshima/", u"部屋");
  part.WB1_NavigateComplete2();
  EXPECT_EQ(f.fetch.cancels, 1);
}

}  // namespace
}  // namespace mirune
