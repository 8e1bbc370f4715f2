#include "listing/listing_part.h"

#include <exception>
#include <optional>
#include <utility>

#include "common/file_write.h"
#include "common/skip_on_failure.h"
#include "common/utf.h"
#include "core/gtk_text.h"
#include "core/layout.h"
#include "listing/list_page.h"
#include "listing/search_query.h"

namespace mirune {
namespace {

// The shortest address worth fetching is longer than this.
constexpr std::size_t kUnusableAddressLength = 5;

constexpr char16_t kListFetchFailedMessage[] = u"リストを取得できませんでした。";

constexpr char16_t kNoAddressMessage[] = u"リストのアドレスがありません。部屋を選んでください。";

}  // namespace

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

  cmdList_.signal_clicked().connect(sigc::mem_fun(*this, &ListingPart::cmdList_Click));
}

void ListingPart::cmdList_Click() {
  MainState& st = ctx_.state;
  MainControls& c = ctx_.controls;
  const Addresses& a = ctx_.addresses;

  // Not guarded: a failure here ends the command.
  if (c.Text5) SetText(*c.Text5, st.para0);
  st.status = u"list";
  if (c.WB2) c.WB2->Navigate(a.HomeBaseUrl + u"wb2_default.htm");
  for (Gtk::Entry* box : {c.textMSGNo, c.txtLastCommentNo, c.txtAllComment}) {
    if (box) SetText(*box, u" ");
  }
  const int room = RoomIndex(st.para0);
  if (room >= 0 && c.shpChk[room]) c.shpChk[room]->set_fill(kDarkBlue);

  // From here on a failing step is skipped and the next one runs.
  SkipOnFailure([&] {
    if (c.WB1) c.WB1->Navigate(a.HomeBaseUrl + u"wait_hiko.htm");
  });
  SkipOnFailure([&] {
    if (c.textURL) SetText(*c.textURL, u"");
    if (c.textMSGNo) SetText(*c.textMSGNo, u"");
    st.surl.clear();
  });
  SkipOnFailure([&] {
    if (chkSaikin_.get_active()) {
      BuildSearchUrl();
    } else {
      st.surl = st.para2;
    }
  });
  // Without a room there is no address to list; choosing again would give
  // the same, so say so instead of waiting.
  if (st.surl.size() <= kUnusableAddressLength) {
    SkipOnFailure([&] {
      if (c.textURL) SetText(*c.textURL, kNoAddressMessage);
    });
    return;
  }
  SkipOnFailure([&] {
    std::optional<std::u16string> page = ctx_.fetch.OpenURL(st.surl);
    if (c.textURL) SetText(*c.textURL, page.value_or(std::u16string()));
  });
  bool listed = false;
  SkipOnFailure([&] { listed = BuildListPage(); });
  if (!listed) {
    // The old list page is not shown for the new one: the main pane goes
    // back to where it was before the waiting page.
    if (c.WB1) {
      if (c.WB1->LocationURL() == a.HomeBaseUrl + u"wait_hiko.htm") {
        c.WB1->GoBack();
      } else {
        c.WB1->Stop();  // the waiting page has not shown yet
      }
    }
    return;
  }
  SkipOnFailure([&] {
    if (c.WB1) c.WB1->Navigate(FromUtf8(ListPagePath()));
  });
}

void ListingPart::BuildSearchUrl() {
  MainState& st = ctx_.state;
  const std::u16string now_text = FormatDateTime(ctx_.clock.Now());
  st.surl =
      ComposeSearchQuery(ctx_.addresses.BbsBaseUrl, st.para0, st.last_access.ToText(), now_text);
  if (ctx_.controls.txtTmp) SetText(*ctx_.controls.txtTmp, st.surl);
}

bool ListingPart::BuildListPage() {
  ShowProgress(u"しばらくお待ち下さい");
  std::optional<std::u16string> answer = ctx_.fetch.OpenURL(ctx_.state.surl);
  if (!answer) {
    ShowProgress(kListFetchFailedMessage);
    return false;
  }

  ShowProgress(u"ヘッダ修正");
  std::u16string page = CutHeader(*answer);

  ShowProgress(u"HTML修正");
  std::optional<std::u16string> linked = RepairLinks(page, ctx_.addresses.BbsBaseUrl);
  if (!linked) return false;

  ShowProgress(u"フォント修正");
  page = RemoveSmallPrint(*linked);

  ShowProgress(u"ターゲット修正");
  page = RemoveTargets(page);

  if (WriteTextCp932(ListPagePath(), ListPageFileText(page)) != TextWriteResult::kOk) {
    return false;
  }
  ShowProgress(u"表示したいスレッドをクリックしてください。");
  return true;
}

void ListingPart::ShowProgress(const std::u16string& text) {
  if (ctx_.controls.textURL) SetText(*ctx_.controls.textURL, text);
}

}  // namespace mirune
