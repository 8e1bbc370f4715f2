// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/demo_bbs/bbs_site.h"

#include <optional>

#include "common/utf.h"
#include "tools/demo_bbs/pages.h"
#include "tools/demo_bbs/post_form.h"
#include "tools/demo_bbs/search_request.h"
#include "tools/demo_bbs/static_pages.h"

namespace mirune::demo_bbs {

namespace {

// Every HTML answer is built here: the page goes through EncodePage and is labelled kHtmlType, and
// the location stays empty.
HttpResponse Html(std::u16string_view page, int status = 200) {
  return HttpResponse{status, kHtmlType, EncodePage(page), {}};
}

// Errors of the BBS programs come as ordinary pages (status 200).
HttpResponse Error(std::u16string_view message) { return Html(ErrorPage(message)); }
// NotFound is the one HTML answer that passes a status other than 200, namely 404.
HttpResponse NotFound() { return Html(NotFoundPage(), 404); }

// Empty text counts as not numeric. So a thread address whose count part is a bare "_" fails in
// RoomOrThread.
bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Callers ask for a message only after a failed store, so kStored maps to an empty string. The
// return after the switch covers values outside the enum.
std::u16string OutcomeMessage(PostOutcome outcome) {
  switch (outcome) {
    case PostOutcome::kStored:
      return {};
    case PostOutcome::kNoSuchRoom:
      return u"部屋の指定が正しくありません。";
    case PostOutcome::kNoSuchThread:
      return u"そのスレッドは見つかりません。";
    case PostOutcome::kThreadFull:
      return u"このスレッドはいっぱいです。新しいスレッドを作ってください。";
    case PostOutcome::kRoomFull:
      return u"この部屋にはこれ以上スレッドを作れません。";
  }
  return {};
}

}  // namespace

BbsSite::BbsSite(BbsStore store, const Clock& clock, std::function<void(const BbsStore&)> save)
    : store_(std::move(store)), clock_(clock), save_(std::move(save)) {}

// The target is split at its first '?'. For "/ube/?a=1", path is "/ube/" and query is "a=1".
// Without a '?', substr(0, npos) keeps the whole target and the query is empty. HEAD gets the same
// answer as GET, and any other method gets 404.
HttpResponse BbsSite::Handle(const HttpRequest& request) {
  const std::size_t mark = request.target.find('?');
  const std::string_view target = request.target;
  const std::string_view path = target.substr(0, mark);
  const std::string_view query =
      mark == std::string_view::npos ? std::string_view() : target.substr(mark + 1);
  if (request.method == "GET" || request.method == "HEAD") return Get(path, query);
  if (request.method == "POST") return Post(path, request);
  return NotFound();
}

// The program paths and fixed pages are tried before the room forms. A GET of comment.php3 is
// answered with an error page, not a 404.
HttpResponse BbsSite::Get(std::string_view path, std::string_view query) {
  if (path == "/") return Html(TopPage());
  if (path == "/program/search_exec.php3") return Search(query);
  if (path == "/program/new_sl.php3") return NewThreadPage(query);
  if (path == "/program/comment.php3") return Error(u"書き込みはフォームから送信してください。");
  if (std::optional<std::u16string> page = FixedPage(path)) return Html(*page);
  if (std::optional<std::string> list = Playlist(path, port_)) {
    return HttpResponse{200, kPlaylistType, *list, {}};
  }
  // A bare room key such as "/ube" is answered 301 with location "/ube/", which RoomOrThread then
  // serves as the room page.
  if (path.size() > 1 && IsRoom(path.substr(1))) {
    return HttpResponse{301, kHtmlType, {}, std::string(path) + "/"};
  }
  return RoomOrThread(path);
}

// /<room>/, /<room>/<NNNNNN>.html and /<room>/<NNNNNN>_<count>.html; the
// count in the address does not matter, the thread is shown as it is now.
HttpResponse BbsSite::RoomOrThread(std::string_view path) {
  // "/ube/200001_12.html" splits into room "ube" and file "200001_12.html", then stem "200001_12",
  // number "200001" and count "_12", which passes. An empty path also ends here, because find on
  // it gives npos.
  const std::size_t slash = path.find('/', 1);
  if (path.empty() || path[0] != '/' || slash == std::string_view::npos) return NotFound();
  const std::string_view room = path.substr(1, slash - 1);
  const std::string_view file = path.substr(slash + 1);
  if (!IsRoom(room)) return NotFound();
  // The lock stays held until the page is built, since RoomPage and ThreadPage read through
  // pointers into the store.
  std::lock_guard<std::mutex> lock(mutex_);
  if (file.empty()) return Html(RoomPage(room, store_.RoomThreads(room)));
  const std::size_t dot = file.find('.');
  if (dot == std::string_view::npos || file.substr(dot) != ".html") return NotFound();
  const std::string_view stem = file.substr(0, dot);
  // Only the first six characters of the stem form the number. For "2000011.html" the count is
  // "1", which lacks the '_' and gives 404.
  if (stem.size() < 6) return NotFound();
  const std::string_view number = stem.substr(0, 6);
  const std::string_view count = stem.substr(6);
  const bool count_ok = count.empty() || (count[0] == '_' && AllDigits(count.substr(1)));
  if (!AllDigits(number) || !count_ok) return NotFound();
  // The number is exactly six checked digits, so stoi always fits it in an int.
  const Thread* t = store_.FindThread(room, std::stoi(std::string(number)));
  return t ? Html(ThreadPage(*t)) : NotFound();
}

// A query over kMaxBody bytes is refused before parsing. The lock is taken only after the request
// is checked, and it is held through the store search and the building of the results page.
HttpResponse BbsSite::Search(std::string_view query) {
  const std::optional<FormFields> fields = FormFields::Parse(query, kMaxBody);
  if (!fields) return Error(u"検索の条件が長すぎます。");
  const SearchParse parse = ParseSearchRequest(*fields, clock_.Now());
  if (!parse.ok) return Error(parse.error);
  const SearchRequest& r = parse.request;
  std::lock_guard<std::mutex> lock(mutex_);
  return Html(SearchPage(store_.Search(r.rooms, r.from_key, r.to_key, r.keywords, r.match_all)));
}

// A missing or unparsable query yields an empty room key, which IsRoom rejects. The store is not
// read here, so no lock is taken.
HttpResponse BbsSite::NewThreadPage(std::string_view query) {
  const std::optional<FormFields> fields = FormFields::Parse(query, kMaxBody);
  const std::string room = fields ? ToUtf8(fields->Get("room_name").value_or(u"")) : "";
  if (!IsRoom(room)) return Error(u"部屋の指定が正しくありません。");
  return Html(NewThreadForm(room));
}

// The content type is matched as a prefix (rfind at 0), so a value with parameters after it, such
// as "; charset=...", is still accepted.
HttpResponse BbsSite::Post(std::string_view path, const HttpRequest& request) {
  if (path != "/program/comment.php3" && path != "/program/new_sl.php3") return NotFound();
  if (request.content_type.rfind("application/x-www-form-urlencoded", 0) != 0) {
    return Error(u"フォームの送り方が正しくありません。");
  }
  const std::optional<FormFields> form = FormFields::Parse(request.body, kMaxBody);
  if (!form) return Error(u"書き込みが長すぎます。");
  return path == "/program/comment.php3" ? PostComment(*form) : PostThread(*form);
}

// The form is checked before the lock is taken. NextPostTime and AddComment run under the same
// lock, so two posts never get the same time. The FindThread result is dereferenced because
// AddComment has just stored into that very thread.
HttpResponse BbsSite::PostComment(const FormFields& form) {
  const PostCheck check = CheckCommentForm(form);
  if (!check.ok) return Error(check.error);
  const PostRequest& r = check.request;
  std::lock_guard<std::mutex> lock(mutex_);
  const PostOutcome outcome =
      store_.AddComment(r.room, r.thread_number, r.input, store_.NextPostTime(clock_.Now()));
  if (outcome != PostOutcome::kStored) return Error(OutcomeMessage(outcome));
  Saved();
  return Html(PostedPage(*store_.FindThread(r.room, r.thread_number)));
}

// The outcome starts as kStored, and CreateThread overwrites it before any failure. The number it
// returns is then looked up under the same lock.
HttpResponse BbsSite::PostThread(const FormFields& form) {
  const PostCheck check = CheckThreadForm(form);
  if (!check.ok) return Error(check.error);
  const PostRequest& r = check.request;
  std::lock_guard<std::mutex> lock(mutex_);
  PostOutcome outcome = PostOutcome::kStored;
  const std::optional<int> number =
      store_.CreateThread(r.room, r.title, r.input, store_.NextPostTime(clock_.Now()), &outcome);
  if (!number) return Error(OutcomeMessage(outcome));
  Saved();
  return Html(PostedPage(*store_.FindThread(r.room, *number)));
}

// Called with the lock held, so saves happen one at a time and in order.
void BbsSite::Saved() {
  // With no save callback given, a stored post is kept in memory only.
  if (save_) save_(store_);
}

}  // namespace mirune::demo_bbs
