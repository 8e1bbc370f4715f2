// SPDX-License-Identifier: GPL-3.0-or-later
#include "listing/listing_part.h"

#include <glib.h>

#include <utility>

#include "common/file_write.h"
#include "common/utf.h"
#include "core/app_files.h"
#include "core/commands.h"
#include "core/gtk_text.h"
#include "core/layout.h"
#include "core/search_query.h"

namespace mirune {
namespace {

// The shortest address worth fetching is longer than this.
constexpr std::size_t kUnusableAddressLength = 5;

constexpr char16_t kListFetchFailedMessage[] = u"リストを取得できませんでした。";

constexpr char16_t kNoAddressMessage[] = u"リストのアドレスがありません。部屋を選んでください。";
constexpr char16_t kWaitText[] = u"しばらくお待ち下さい";
constexpr char16_t kPromptText[] = u"表示したいスレッドをクリックしてください。";
// An answer without the list's header mark (the BBS's error page, say) is
// shown as it came, and the box says the list could not be made.
constexpr char16_t kNoListText[] =
    u"リストを作れませんでした。掲示板の答えをそのまま表示しています。";
// Put before the last text when the last access is no date-time text (the
// query then carries whatever stands in its place).
constexpr char16_t kBadDateText[] =
    u"「前回のアクセス」が日時ではありません（例 2001/01/20 9:05:03）。";

}  // namespace

ListingPart::~ListingPart() { ctx_.waits.Remove(close_listener_); }

void ListingPart::Build(Gtk::Fixed& fixed) {
  cmdList_.set_name("cmdList");
  cmdList_.set_label("リスト");
  chkSaikin_.set_name("chkSaikin");
  chkSaikinCaption_.set_text("前回アクセス以降更新分を読み書き対象にする");
  chkSaikinCaption_.set_wrap(true);
  chkSaikinCaption_.set_xalign(0);
  chkSaikinCaption_.add_css_class("compact");  // two lines within the box
  chkSaikin_.set_child(chkSaikinCaption_);
  chkSaikin_.set_active(true);  // ticked when the window opens

  Place(fixed, cmdList_, 10680, 0, 1215, 375);
  Place(fixed, chkSaikin_, 12000, 1800, 2655, 495);

  BindCommand(ctx_.controls, cmdList_, "list", [this] { cmdList_Click(); });
  // Whether the waiting page has arrived decides how a list that ends
  // without its page leaves it.
  if (BrowserPane* wb1 = ctx_.controls.WB1) {
    wb1->signal_navigate_complete2().connect([this, wb1] {
      if (waits_) waiting_shown_ = wb1->LocationURL() == WaitingPageAddress(ctx_.addresses);
    });
  }
  Gtk::Widget& painted = ctx_.controls.textURL ? static_cast<Gtk::Widget&>(*ctx_.controls.textURL)
                                               : static_cast<Gtk::Widget&>(cmdList_);
  pacer_ = std::make_unique<PaintPacer>(painted);
  // A window that closes drops the list under way; nothing is written.
  close_listener_ = ctx_.waits.OnClose([this] {
    if (!waits_) return;
    ++generation_;
    rewrite_.reset();
    EndWait();
  });
}

void ListingPart::cmdList_Click() {
  if (waits_) return;
  MainState& st = ctx_.state;
  MainControls& c = ctx_.controls;
  const Addresses& a = ctx_.addresses;

  if (c.Text5) SetText(*c.Text5, st.para0);
  st.status = PageOrigin::kList;
  if (c.WB2) c.WB2->Navigate(a.HomeBaseUrl + kHelpAfterListPage);
  for (Gtk::Entry* box : {c.textMSGNo, c.txtLastCommentNo, c.txtAllComment}) {
    if (box) SetText(*box, u" ");
  }
  const int room = RoomIndex(st.para0);
  if (room >= 0 && c.shpChk[room]) c.shpChk[room]->set_fill(kDarkBlue);

  waiting_shown_ = false;
  if (c.WB1) c.WB1->Navigate(WaitingPageAddress(ctx_.addresses));
  if (c.textURL) SetText(*c.textURL, u"");
  if (c.textMSGNo) SetText(*c.textMSGNo, u"");
  st.surl.clear();
  bad_date_ = false;
  if (chkSaikin_.get_active()) {
    bad_date_ = !IsDateTimeText(st.last_access.ToText());
    BuildSearchUrl();
  } else {
    st.surl = st.para2;
  }
  // Without a room there is no address to list; choosing again would give
  // the same, so say so instead of waiting.
  if (st.surl.size() <= kUnusableAddressLength) {
    g_debug("list: no address to fetch");
    if (c.textURL) SetText(*c.textURL, kNoAddressMessage);
    return;
  }

  // One fetch feeds both textURL and the list page.
  const std::u16string address = st.surl;
  BeginWait();
  const unsigned generation = generation_;
  FetchHandle fetch = ctx_.fetch.Start(address, [this, generation,
                                                 address](std::optional<std::u16string> answer) {
    if (generation != generation_) return;
    if (!answer) {
      g_warning("list: the fetch of %s failed; wb1.htm is not rebuilt", ToUtf8(address).c_str());
    }
    ShowProgress(answer.value_or(std::u16string()));
    BuildListPage(std::move(answer));
  });
  if (fetch.Waiting()) fetch_ = std::move(fetch);
}

void ListingPart::BuildSearchUrl() {
  MainState& st = ctx_.state;
  const std::u16string now_text = FormatDateTime(ctx_.clock.Now());
  st.surl =
      ComposeSearchQuery(ctx_.addresses.BbsBaseUrl, st.para0, st.last_access.ToText(), now_text);
  if (ctx_.controls.txtTmp) SetText(*ctx_.controls.txtTmp, st.surl);
}

void ListingPart::BuildListPage(std::optional<std::u16string> answer) {
  ShowProgress(kWaitText);
  if (!answer) {
    ShowProgress(kListFetchFailedMessage);
    Finish(false);
    return;
  }
  if (answer->find(kHeaderMark) == std::u16string::npos) {
    g_warning("list: the answer holds no thread list; it is shown as it came");
    WritePage(ListPageFileText(*answer), kNoListText);
    return;
  }
  rewrite_ = std::make_unique<ListRewrite>(std::move(*answer), ctx_.addresses.BbsBaseUrl);
  Then(&ListingPart::RewriteStep);
}

// Shows the next step's progress text; the step itself runs once the text
// has been painted, then the next one, and the page is written after the
// last.
void ListingPart::RewriteStep() {
  if (rewrite_->Done()) {
    WritePage(ListPageFileText(rewrite_->page()), kPromptText);
    return;
  }
  ShowProgress(rewrite_->NextProgress());
  Then(&ListingPart::RunRewriteStep);
}

void ListingPart::RunRewriteStep() {
  const std::u16string progress = rewrite_->NextProgress();
  if (!rewrite_->Step()) {
    g_warning("list: the step %s cannot finish on this page; wb1.htm is not rebuilt",
              ToUtf8(progress).c_str());
    Finish(false);
    return;
  }
  RewriteStep();
}

void ListingPart::WritePage(const std::u16string& text, const char16_t* done_text) {
  const std::string path = ListPagePath();
  const TextWriteResult written = WriteTextCp932(path, text);
  if (written != TextWriteResult::kOk) {
    g_warning("list: %s is not rewritten: %s", path.c_str(), WriteFailureText(written));
    Finish(false);
    return;
  }
  ShowProgress(done_text);
  Finish(true);
}

// WB1 shows the list page once it is built. A failed list leaves the old
// one unshown: the main pane goes back to where it was before the waiting
// page.
void ListingPart::Finish(bool built) {
  rewrite_.reset();
  if (bad_date_) ShowProgress(kBadDateText + GetText(*ctx_.controls.textURL));
  BrowserPane* wb1 = ctx_.controls.WB1;
  if (built) {
    if (wb1) wb1->Navigate(FromUtf8(ListPagePath()));
  } else {
    LeaveWaitingPage();
    // No list page comes to take the flag.
    if (ctx_.state.status == PageOrigin::kList) ctx_.state.status = PageOrigin::kOther;
  }
  EndWait();
}

bool ListingPart::StopList() {
  if (!waits_) return false;
  ++generation_;
  rewrite_.reset();
  g_debug("list: stopped before it was written");
  ShowProgress(kStoppedText);
  LeaveWaitingPage();
  // No list page comes to take the flag.
  if (ctx_.state.status == PageOrigin::kList) ctx_.state.status = PageOrigin::kOther;
  EndWait();
  return true;
}

// The page before the list comes back: a step back over the waiting page
// once it has arrived, else its load is stopped before it shows.
void ListingPart::LeaveWaitingPage() {
  BrowserPane* wb1 = ctx_.controls.WB1;
  if (!wb1) return;
  if (waiting_shown_) {
    wb1->GoBack();
  } else {
    wb1->Stop();
  }
  waiting_shown_ = false;
}

void ListingPart::Then(void (ListingPart::*step)()) {
  const unsigned generation = generation_;
  pacer_->Then([this, generation, step] {
    if (generation == generation_) (this->*step)();
  });
}

void ListingPart::BeginWait() {
  waits_ = true;
  ++generation_;
  token_ = ctx_.waits.Begin();
  ctx_.waits.SetListWaits(true);
  list_waits_.emit(true);
}

void ListingPart::EndWait() {
  if (!waits_) return;
  waits_ = false;
  fetch_.Cancel();
  pacer_->Cancel();
  ctx_.waits.SetListWaits(false);
  list_waits_.emit(false);
  // Last: an update tick put off by the list may run now.
  token_.Release();
}

void ListingPart::ShowProgress(const std::u16string& text) {
  if (ctx_.controls.textURL) SetText(*ctx_.controls.textURL, text);
}

}  // namespace mirune
