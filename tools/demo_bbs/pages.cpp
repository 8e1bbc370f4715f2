// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/demo_bbs/pages.h"

#include "common/cp932.h"
#include "common/html_escape.h"
#include "common/utf.h"

namespace mirune::demo_bbs {

namespace {

// Widens the decimal digits of n to UTF-16, e.g. 42 becomes u"42".
std::u16string Num(int n) { return Ascii16(std::to_string(n)); }
// Room keys go into links and hidden fields widened but not escaped.
std::u16string Room16(std::string_view room) { return Ascii16(room); }

// The page declares Shift_JIS because EncodePage emits CP932 bytes; the title is escaped here with
// the board's HtmlEscape, so callers pass it raw.
std::u16string Head(std::u16string_view title) {
  return u"<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
         u"charset=Shift_JIS\"><title>" +
         HtmlEscape(title) + u"</title></head>\n<body bgcolor=\"#fffff0\">\n";
}

// Closes every page built here except TopPage; its "../" link assumes the page sits one directory
// below the board's top.
const char16_t kFoot[] = u"<hr><a href=\"../\">掲示板のトップへ</a>\n</body></html>\n";

// Label and input are joined as markup without escaping, so only fixed text should be passed.
std::u16string Field(std::u16string_view label, std::u16string_view input) {
  return u"<tr><td>" + std::u16string(label) + u"</td><td>" + std::u16string(input) +
         u"</td></tr>\n";
}

// The poster fields both forms share.
std::u16string PosterFields() {
  // The input names match the keys the posting checks read: name, passwd, mail, url and msg.
  return Field(u"名前", u"<input type=\"text\" name=\"name\" size=\"20\">") +
         Field(u"削除キー", u"<input type=\"password\" name=\"passwd\" size=\"8\">") +
         Field(u"メール", u"<input type=\"text\" name=\"mail\" size=\"30\">") +
         Field(u"ホームページ", u"<input type=\"text\" name=\"url\" size=\"40\">") +
         Field(u"本文", u"<textarea name=\"msg\" cols=\"70\" rows=\"6\"></textarea>");
}

}  // namespace

// The shared escape, and the board's own additions: "'" as a reference and
// each line break (CR LF, LF or CR) as <br>.
std::u16string HtmlEscape(std::u16string_view text) {
  std::u16string out;
  std::size_t start = 0;
  for (;;) {
    // Each pass copies the run before the next quote or break through the shared escape, then
    // handles that one character.
    const std::size_t at = text.find_first_of(u"'\r\n", start);
    // When at is npos, the length npos takes the rest of the text.
    out += EscapeHtml(text.substr(start, at == std::u16string_view::npos ? at : at - start));
    if (at == std::u16string_view::npos) return out;
    start = at + 1;
    if (text[at] == u'\'') {
      out += u"&#39;";
      continue;
    }
    // A CR directly followed by LF is skipped as one break, so "a\r\nb" gives "a<br>b" while
    // "a\n\nb" gives two <br>.
    if (text[at] == u'\r' && start < text.size() && text[start] == u'\n') ++start;
    out += u"<br>";
  }
}

std::string EncodePage(std::u16string_view page) {
  std::u16string text(page);
  for (;;) {
    // Each failing pass replaces the unit EncodeCp932 reports at bad_index with an ASCII "?" and
    // encodes again, so a page with two such units takes three passes.
    EncodeResult enc = EncodeCp932(text);
    if (enc.ok) return enc.bytes;
    text[enc.bad_index] = u'?';
  }
}

std::u16string ListHeader(std::u16string_view title, std::u16string_view subtitle) {
  // The marker "防熱" opens the block; title and subtitle are escaped before the length is measured,
  // so entities count at their full length.
  std::u16string block =
      u"防熱ネット　" + HtmlEscape(title) + u"</h2>\n<p>" + HtmlEscape(subtitle) + u"</p>\n<hr>\n";
  // 248 is the two marker characters plus the 246 the header promises after them.
  const std::size_t length = 2 + kListHeaderFollowing;  // the marker and what follows
  // Keeping the block at 246 or less leaves at least the two trailing blanks; a longer block falls
  // back to this fixed 16-character form, which is then padded with 232 blanks.
  if (block.size() > length - 2) block = u"防熱ネット</h2>\n<hr>\n";
  block.append(length - block.size(), u' ');
  // The <h2> goes in front after padding, so it lies before the marker and is not counted.
  return Head(title) + u"<h2>" + block;
}

std::u16string ThreadLink(const Thread& t) {
  std::u16string number = Num(t.number);
  // Pads to six digits: 42 becomes "000042", 200001 stays as it is.
  number.insert(0, number.size() < 6 ? 6 - number.size() : 0, u'0');
  // Example: room "ube", thread 200005 with 3 comments gives "../ube/200005_3.html"; the count is
  // part of the name, so the link changes with each new comment.
  return u"../" + Room16(t.room) + u"/" + number + u"_" + Num(t.count()) + u".html";
}

std::u16string TopPage() {
  std::u16string page = Head(u"防熱ネット 掲示板") +
                        u"<h1>防熱ネット 掲示板</h1>\n<p>部屋を選んでください。</p>\n<ul>\n";
  // Rooms are listed in kRooms order.
  for (std::string_view room : kRooms) {
    page += u"<li><a href=\"" + Room16(room) + u"/\">" + RoomCaption(room) + u"</a></li>\n";
  }
  page +=
      u"</ul>\n<p><a href=\"search/search.htm\">キーワード検索</a>　"
      u"<a href=\"radio/\">ラジオ</a></p>\n</body></html>\n";
  return page;
}

std::u16string RoomPage(std::string_view room, const std::vector<const Thread*>& threads) {
  std::u16string page =
      ListHeader(RoomCaption(room), u"新しく書き込まれたスレッドから順に並んでいます。");
  page += u"<div>\n";
  // Threads are written in the order given; this page does no sorting.
  for (const Thread* t : threads) {
    page += u"<a href=\"" + ThreadLink(*t) + u"\" target=\"_blank\">" + HtmlEscape(t->title) +
            u" (" + Num(t->count()) + u")</a> <small>" + FormatDateTime(t->last_posted()) +
            u"</small><br>\n";
  }
  // The path is relative to the room directory the page is served from.
  page += u"</div>\n<p><a href=\"../program/new_sl.php3?room_name=" + Room16(room) +
          u"\">新しいスレッドを作る</a></p>\n";
  return page + kFoot;
}

std::u16string ThreadPage(const Thread& t) {
  // Head escapes the title itself, so the raw title is joined here; the <h2> copy is escaped
  // separately.
  std::u16string page = Head(t.title + u" - " + RoomCaption(t.room)) + u"<h2>" +
                        HtmlEscape(t.title) + u"</h2>\n<dl>\n";
  for (const Comment& c : t.comments) {
    page += u"<dt>投稿番号 " + Num(c.number) + u"　名前：<b>" + HtmlEscape(c.name) +
            u"</b>　投稿日：" + FormatDateTime(c.posted);
    // Mail and URL appear only when given, as escaped text rather than links.
    if (!c.mail.empty()) page += u"　メール：" + HtmlEscape(c.mail);
    if (!c.url.empty()) page += u"　URL：" + HtmlEscape(c.url);
    page += u"</dt>\n<dd>" + HtmlEscape(c.msg) + u"</dd>\n";
  }
  // The hidden room_name and num fields are the ones CheckCommentForm requires exactly once each.
  page +=
      u"</dl>\n<hr>\n<form method=\"POST\" action=\"../program/comment.php3\">\n"
      u"<input type=\"hidden\" name=\"room_name\" value=\"" +
      Room16(t.room) + u"\">\n<input type=\"hidden\" name=\"num\" value=\"" + Num(t.number) +
      u"\">\n<table>\n" + PosterFields() +
      u"</table>\n<input type=\"submit\" value=\"書き込む\">\n</form>\n<p><a href=\"../" +
      Room16(t.room) + u"/\">" + RoomCaption(t.room) + u"に戻る</a></p>\n";
  return page + kFoot;
}

std::u16string SearchPage(const std::vector<SearchHit>& hits) {
  std::u16string page =
      ListHeader(u"検索結果", u"最後の書き込みが新しいスレッドから順に並んでいます。");
  page += u"<div>\n";
  // With no hits only kNoResults appears; the loop below then adds nothing.
  if (hits.empty()) page += std::u16string(kNoResults) + u"<br>\n";
  for (const SearchHit& hit : hits) {
    const Thread& t = *hit.thread;
    // Each hit is dated by hit.last_in_window rather than by the thread's last post.
    page += u"●" + FormatDateTime(hit.last_in_window) + u" <a href=\"" + ThreadLink(t) +
            u"\" target=\"_blank\">" + HtmlEscape(t.title) + u" (" + Num(t.count()) +
            u")</a> <small>" + RoomCaption(t.room) + u"</small><br>\n";
  }
  return page + u"</div>\n" + kFoot;
}

std::u16string NewThreadForm(std::string_view room) {
  return Head(u"新しいスレッド - " + RoomCaption(room)) + u"<h2>" + RoomCaption(room) +
         u"に新しいスレッドを作る</h2>\n<form method=\"POST\" action=\"new_sl.php3\">\n"
         u"<input type=\"hidden\" name=\"room_name\" value=\"" +
         Room16(room) + u"\">\n<table>\n" +
         Field(u"題名", u"<input type=\"text\" name=\"title\" size=\"40\">") + PosterFields() +
         u"</table>\n<input type=\"submit\" value=\"スレッドを作る\">\n</form>\n" + kFoot;
}

std::u16string MessagePage(std::u16string_view title, std::u16string_view message,
                           std::u16string_view link, std::u16string_view link_text) {
  std::u16string page =
      Head(title) + u"<h2>" + HtmlEscape(title) + u"</h2>\n<p>" + HtmlEscape(message) + u"</p>\n";
  if (!link.empty()) {
    // The link is escaped as well because it sits inside an href attribute.
    page += u"<p><a href=\"" + HtmlEscape(link) + u"\">" + HtmlEscape(link_text) + u"</a></p>\n";
  }
  return page + kFoot;
}

std::u16string PostedPage(const Thread& t) {
  // The thread link is relative to the program directory that answered the post.
  return MessagePage(u"書き込み完了", u"書き込みました。ありがとうございました。", ThreadLink(t),
                     t.title + u" に戻る");
}

// Error pages carry no link.
std::u16string ErrorPage(std::u16string_view message) { return MessagePage(u"エラー", message); }

std::u16string NotFoundPage() {
  return MessagePage(u"ページが見つかりません", u"お探しのページは見つかりませんでした。");
}

}  // namespace mirune::demo_bbs
