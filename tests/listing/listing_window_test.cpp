// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/cp932.h"
#include "common/file_write.h"
#include "common/text_lines.h"
#include "common/utf.h"
#include "core/gtk_text.h"
#include "listing/listing_part.h"
#include "tests/fakes/gtk_test_util.h"
#include "tests/fakes/main_fixture.h"

namespace mirune {
namespace {

using testing::Click;
using testing::MainFixture;

// Text that textURL ends with when the answer held a thread list; the tests compare against it to
// tell a finished listing from a failed one.
constexpr char16_t kPrompt[] = u"表示したいスレッドをクリックしてください。";
// textURL shows this while the answer is awaited; it is the second text in the sequence that
// ShowsTheAnswerThenEachStepInTextUrl expects.
constexpr char16_t kWaitText[] = u"しばらくお待ち下さい";
// textURL text when the fetch returns no answer; in that case the previous wb1.htm stays as it
// was.
constexpr char16_t kFetchFailed[] = u"リストを取得できませんでした。";

// A search answer: the list starts right after the header.
std::u16string Answer(const std::u16string& list) {
  // The title, the "防熱" mark and the 244 dashes form the header that the header step cuts away, so
  // the written file is "<html>" followed by what comes after it, as
  // ListsTheSearchAnswerSinceTheLastAccess expects.
  return u"<html><title>検索</title>防熱" + std::u16string(244, u'-') + list;
}

class ListingWindowTest : public ::testing::Test {
 protected:
  // The part is built on the fixture's fixed container before any click. The last access is set so
  // that Query's start date reads by=2001&bm=01&bd=10.
  ListingWindowTest() : part(fx.context()) {
    part.Build(fx.fixed);
    fx.state.last_access = LastAccess::FromText(u"2001/01/10 21:05:33");
  }

  // The expected search address. Its start date comes from the last access, and the end date
  // ay/am/ad is fixed at 2001/01/15, so it has to match what this fixture's clock gives.
  std::u16string Query(const std::u16string& room) const {
    return fx.addresses.BbsBaseUrl + u"program/search_exec.php3?room_name=" + room +
           u"&room_name_" + room +
           u"=ON&all_text=&kwd=&method=AND&days=3&date2=1&by=2001&bm=01&bd=10&ay=2001&am=01&ad=15";
  }
  // Raw bytes of the written list, or nullopt when no file exists; compared against CP932 bytes
  // from Cp932.
  std::optional<std::string> ListFile() const { return ReadFileBytes(fx.path("wb1.htm")); }
  std::string Cp932(const std::u16string& text) const { return EncodeCp932(text).bytes; }
  std::u16string Text(Gtk::Entry* e) const { return GetText(*e); }
  std::u16string ListPath() const { return FromUtf8(fx.path("wb1.htm")); }
  // WB1 navigates here before the fetch; the list file replaces it only after a successful write.
  std::u16string WaitPage() const { return fx.addresses.HomeBaseUrl + u"wait_hiko.htm"; }

  // Declared before part, so it is constructed first; part's constructor takes fx.context().
  MainFixture fx{"listing"};
  ListingPart part;
};

TEST_F(ListingWindowTest, OpensWithTheButtonAndTheBoxTicked) {
  EXPECT_EQ(part.cmdList().get_label(), "リスト");
  EXPECT_EQ(part.cmdList().get_name(), "cmdList");
  EXPECT_EQ(part.chkSaikin().get_name(), "chkSaikin");
  EXPECT_TRUE(part.chkSaikin().get_active());
  EXPECT_EQ(part.cmdList().get_parent(), &fx.fixed);
  EXPECT_EQ(part.chkSaikin().get_parent(), &fx.fixed);
}

TEST_F(ListingWindowTest, ListsTheSearchAnswerSinceTheLastAccess) {
  const std::u16string list =
      u"<small>●</small><a href=\"../hikoshima/bbs/000123.html\" target=\"_blank\">題\uFFFD</a>";
  fx.fetch.pages[Query(u"hikoshima")] = Answer(list);
  // Thread fields are filled first so that their clearing by the listing can be seen.
  SetText(*fx.controls.txtAllComment, u"12");
  SetText(*fx.controls.textMSGNo, u"000042");

  Click(part.cmdList());

  // Fetched once: the one answer feeds textURL and the rewrite.
  EXPECT_EQ(fx.fetch.requests, (std::vector<std::u16string>{Query(u"hikoshima")}));
  // The clock is read once, for the query's end date.
  EXPECT_EQ(fx.clock.reads, 1);
  EXPECT_EQ(fx.state.surl, Query(u"hikoshima"));
  EXPECT_EQ(Text(fx.controls.txtTmp), Query(u"hikoshima"));
  // "../" becomes the base address, target= goes away but leaves its space before ">", U+FFFD is
  // written as "?" in CP932, and a CRLF ends the file.
  EXPECT_EQ(ListFile(), Cp932(u"<html>●</small><a href=\"http://bbs.test/hikoshima/bbs/"
                              u"000123.html\" >題?</a>\r\n"));
  EXPECT_EQ(Text(fx.controls.textURL), kPrompt);
  EXPECT_EQ(fx.state.status, PageOrigin::kList);
  EXPECT_EQ(Text(fx.controls.Text5), u"hikoshima");
  EXPECT_EQ(Text(fx.controls.textMSGNo), u"");
  // Both comment fields end up holding a single space, not empty text.
  EXPECT_EQ(Text(fx.controls.txtAllComment), u" ");
  EXPECT_EQ(Text(fx.controls.txtLastCommentNo), u" ");
  EXPECT_EQ(fx.WB2.navigations,
            (std::vector<std::u16string>{fx.addresses.HomeBaseUrl + u"wb2_default.htm"}));
  // The waiting page first, then the list file, in that order.
  EXPECT_EQ(fx.WB1.navigations, (std::vector<std::u16string>{WaitPage(), ListPath()}));
}

// An answer that holds no thread list (the BBS's error page) is shown as it
// came, and textURL does not ask for a click on a thread; a last access that
// is no date-time text is said first, while the query goes out as before.
TEST_F(ListingWindowTest, AnswerWithoutAListAndALastAccessThatIsNoDate) {
  const std::u16string error_page =
      u"<html><title>エラー</title><p>日付の指定が正しくありません。</p></html>";
  const std::u16string bad_date =
      u"「前回のアクセス」が日時ではありません（例 2001/01/20 9:05:03）。";
  const std::u16string no_list =
      u"リストを作れませんでした。掲示板の答えをそのまま表示しています。";
  // said is the full textURL text: the no-date warning comes before the list or no-list text, and
  // the query still carries whatever the last access held, even blanks.
  const struct {
    const char* name;
    std::u16string last_access;
    std::u16string by_bm_bd;  // the start date as the query carries it
    bool answer_is_list;
    std::u16string said;
  } cases[] = {
      {"date and list", u"2001/01/10 21:05:33", u"by=2001&bm=01&bd=10", true, kPrompt},
      {"date, error page", u"2001/01/10 21:05:33", u"by=2001&bm=01&bd=10", false, no_list},
      {"empty date, error page", u"", u"by=&bm=&bd=", false, bad_date + no_list},
      {"words, error page", u"きのうの夜", u"by=きのうの&bm=&bd=", false, bad_date + no_list},
      {"no such day, list", u"2001/02/30 1:00:00", u"by=2001&bm=02&bd=30", true,
       bad_date + kPrompt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // One fixture serves every case, so the requests are cleared to count only this press.
    fx.state.last_access = LastAccess::FromText(c.last_access);
    fx.fetch.requests.clear();
    // Every address gets the same answer, so only the answer's form decides the case.
    fx.fetch.handler = [&](const std::u16string&) -> std::optional<std::u16string> {
      return c.answer_is_list ? Answer(u"<a href=\"../a.html\">a</a>") : error_page;
    };
    part.cmdList_Click();
    ASSERT_EQ(fx.fetch.requests.size(), 1u);
    EXPECT_NE(fx.fetch.requests[0].find(c.by_bm_bd), std::u16string::npos)
        << ToUtf8(fx.fetch.requests[0]);
    EXPECT_EQ(Text(fx.controls.textURL), c.said);
    EXPECT_EQ(fx.WB1.last_navigation(), ListPath());
    if (!c.answer_is_list) {
      // An answer without a list is written as it came, plus a CRLF.
      EXPECT_EQ(ListFile(), Cp932(error_page + u"\r\n"));
    }
  }
}

// Unticked, para2 is fetched as it stands: no clock read, and txtTmp keeps its earlier text.
TEST_F(ListingWindowTest, UntickedListsTheRoomTopPage) {
  fx.state.para0 = u"ube";
  fx.state.para2 = u"http://bbs.test/ube/";
  fx.fetch.pages[u"http://bbs.test/ube/"] = Answer(u"<a href=\"../ube/x.html\">x</a>");
  SetText(*fx.controls.txtTmp, u"earlier query");
  part.chkSaikin().set_active(false);

  part.cmdList_Click();

  EXPECT_EQ(fx.fetch.requests, (std::vector<std::u16string>{u"http://bbs.test/ube/"}));
  EXPECT_EQ(fx.state.surl, u"http://bbs.test/ube/");
  EXPECT_EQ(Text(fx.controls.txtTmp), u"earlier query");
  EXPECT_EQ(fx.clock.reads, 0);
  EXPECT_EQ(ListFile(), Cp932(u"<html><a href=\"http://bbs.test/ube/x.html\">x</a>\r\n"));
  EXPECT_EQ(fx.WB1.last_navigation(), ListPath());
}

// Each case gets a fresh fixture, because each one starts from a seeded previous list and a thread
// shown in WB1.
TEST_F(ListingWindowTest, FailedStepLeavesThePreviousListThePaneAndSaysWhy) {
  const std::u16string answer = Answer(u"<a href=\"../a.html\">a</a>");
  const struct {
    const char* name;
    bool fetched;
    std::u16string base;
    std::u16string textURL;
    bool waiting_arrived = true;  // WB1 showed the waiting page before the answer
  } cases[] = {
      {"fetch fails", false, u"http://bbs.test/", kFetchFailed},
      {"fetch fails before the waiting page shows", false, u"http://bbs.test/", kFetchFailed,
       false},
      // A base address that cannot be written in CP932 stops the write.
      {"page cannot be written", true, u"http://bbs.test/é/", u"ターゲット修正"},
      {"nothing fails", true, u"http://bbs.test/", kPrompt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MainFixture f("listing");
    ListingPart p(f.context());
    p.Build(f.fixed);
    f.state.last_access = LastAccess::FromText(u"2001/01/10 21:05:33");
    f.addresses.BbsBaseUrl = c.base;
    // The seeded file shows whether the failed run left the list alone or rewrote it.
    ASSERT_TRUE(WriteFileAtomic(f.path("wb1.htm"), "previous list\r\n"));
    const std::u16string thread = u"http://bbs.test/hikoshima/123.html";
    f.WB1.Navigate(thread);
    int calls = 0;
    f.fetch.handler = [&](const std::u16string&) -> std::optional<std::u16string> {
      ++calls;
      // Completing the navigation inside the fetch makes the waiting page arrive before the
      // answer. Without it, the waiting page is still loading when the failure comes, so its load
      // is stopped instead of stepping back.
      if (c.waiting_arrived) f.WB1.CompleteNavigation();
      if (!c.fetched) return std::nullopt;
      return answer;
    };

    p.cmdList_Click();

    EXPECT_EQ(calls, 1);
    EXPECT_EQ(GetText(*f.controls.textURL), c.textURL);
    // Only a run that ends with the prompt replaces the list file.
    if (c.textURL == kPrompt) {
      EXPECT_NE(ReadFileBytes(f.path("wb1.htm")), "previous list\r\n");
    } else {
      EXPECT_EQ(ReadFileBytes(f.path("wb1.htm")), "previous list\r\n");
    }
    if (c.textURL == kPrompt) {
      EXPECT_EQ(f.WB1.navigations,
                (std::vector<std::u16string>{thread, f.addresses.HomeBaseUrl + u"wait_hiko.htm",
                                             FromUtf8(f.path("wb1.htm"))}));
    } else {
      // The previous list is not shown for the new one: the main pane goes
      // back to where it was.
      EXPECT_EQ(f.WB1.navigations,
                (std::vector<std::u16string>{thread, f.addresses.HomeBaseUrl + u"wait_hiko.htm"}));
      if (c.waiting_arrived) {
        EXPECT_EQ(f.WB1.back_calls, 1);
        EXPECT_EQ(f.WB1.LocationURL(), thread);
      } else {
        // Its load is stopped before it shows; no step back past it.
        EXPECT_EQ(f.WB1.back_calls, 0);
        EXPECT_GE(f.WB1.stop_calls, 1);
      }
    }
    // The waiting flag is cleared on failure as well, so a later press is not blocked.
    EXPECT_FALSE(p.ListWaits());
  }
}

TEST_F(ListingWindowTest, ShowsTheAnswerThenEachStepInTextUrl) {
  const std::u16string answer = Answer(u"<a href=\"../a.html\">a</a>");
  fx.fetch.pages[Query(u"hikoshima")] = answer;
  SetText(*fx.controls.textURL, u"a thread's title");
  std::vector<std::u16string> shown;
  // Each new text shows as a deletion (empty) and an insertion; keep the
  // insertions.
  fx.controls.textURL->signal_changed().connect([&] {
    // Each text change arrives as an empty deletion and then an insertion; only the insertions are
    // kept.
    if (!GetText(*fx.controls.textURL).empty()) shown.push_back(GetText(*fx.controls.textURL));
  });

  part.cmdList_Click();

  // The raw answer shows first, then the waiting text, one name for each rewrite step, and the
  // prompt last.
  EXPECT_EQ(shown, (std::vector<std::u16string>{answer, kWaitText, u"ヘッダ修正", u"HTML修正",
                                                u"フォント修正", u"ターゲット修正", kPrompt}));
}

TEST_F(ListingWindowTest, TurnsOnlyTheListedRoomsIndicatorDarkBlue) {
  const struct {
    const char16_t* para0;
    int room;  // -1: no room
  } cases[] = {{u"ube", 1}, {u"hofu", 7}, {u"", -1}, {u"Hofu", -1}};
  for (const auto& c : cases) {
    // Every indicator is reset to red, so the only dark blue one is the one this listing set.
    for (ColorBox* box : fx.controls.shpChk) box->set_fill(kRed);
    // "ube" maps to 1 and "hofu" to 7; "" and "Hofu" match no room, so matching depends on case.
    fx.state.para0 = c.para0;
    part.cmdList_Click();
    for (int i = 0; i < kRoomCount; ++i) {
      EXPECT_EQ(fx.controls.shpChk[i]->fill(), i == c.room ? kDarkBlue : kRed)
          << "room " << i << " after listing " << ToUtf8(c.para0);
    }
    EXPECT_EQ(Text(fx.controls.Text5), c.para0);
  }
}

TEST_F(ListingWindowTest, WithoutAnAddressSaysSoInsteadOfFetching) {
  part.chkSaikin().set_active(false);
  // "" and the five-character "http:" both count as no address.
  for (const char16_t* para2 : {u"", u"http:"}) {
    fx.WB1.navigations.clear();
    fx.state.para2 = para2;
    ASSERT_TRUE(WriteFileAtomic(fx.path("wb1.htm"), "previous list\r\n"));

    part.cmdList_Click();

    EXPECT_TRUE(fx.fetch.requests.empty());
    EXPECT_EQ(Text(fx.controls.textURL), u"リストのアドレスがありません。部屋を選んでください。");
    // Even without an address, the waiting page is shown and the status is set to kList, yet
    // wb1.htm is left untouched.
    EXPECT_EQ(fx.WB1.navigations, (std::vector<std::u16string>{WaitPage()}));
    EXPECT_EQ(fx.state.status, PageOrigin::kList);
    EXPECT_EQ(ReadFileBytes(fx.path("wb1.htm")), "previous list\r\n");
  }
  // Six characters are enough to try.
  fx.state.para2 = u"http:/";
  // "http:/" is six characters long and is fetched, so the refusal applies only to shorter text.
  part.cmdList_Click();
  EXPECT_EQ(fx.fetch.requests.size(), 1u);
}

}  // namespace
}  // namespace mirune
