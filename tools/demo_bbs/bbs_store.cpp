// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/demo_bbs/bbs_store.h"

#include <algorithm>

#include "tools/demo_bbs/civil_time.h"

namespace mirune::demo_bbs {

// Exact, case-sensitive match against the eight keys.
bool IsRoom(std::string_view key) {
  return std::find(kRooms.begin(), kRooms.end(), key) != kRooms.end();
}

// kCaptions runs parallel to kRooms by index. An unknown key yields an empty caption.
std::u16string RoomCaption(std::string_view key) {
  // The captions of the reader's room buttons.
  static const char16_t* const kCaptions[] = {u"mono熱", u"宇部熱", u"下熱",     u"韓熱",
                                              u"鉄分",   u"彦熱",   u"平家物語", u"防府熱"};
  for (std::size_t i = 0; i < kRooms.size(); ++i) {
    if (kRooms[i] == key) return kCaptions[i];
  }
  return {};
}

namespace {

// Times are compared as whole seconds rather than field by field.
bool Later(const DateTime& a, const DateTime& b) { return ToSeconds(a) > ToSeconds(b); }

// Plain substring search over the title and each comment's msg and name. Mail and url are not
// searched.
bool Holds(const Thread& t, const std::u16string& word) {
  if (t.title.find(word) != std::u16string::npos) return true;
  for (const Comment& c : t.comments) {
    if (c.msg.find(word) != std::u16string::npos || c.name.find(word) != std::u16string::npos) {
      return true;
    }
  }
  return false;
}

// The loop stops at the first word that decides the result. Take keywords {a, b} and a thread
// holding only b. With match_all, Holds(a) is false and the function returns false. Otherwise a is
// skipped, Holds(b) is true and the function returns true.
bool MatchesKeywords(const Thread& t, const std::vector<std::u16string>& keywords, bool match_all) {
  if (keywords.empty()) return true;
  for (const std::u16string& word : keywords) {
    if (Holds(t, word) != match_all) return !match_all;
  }
  return match_all;
}

}  // namespace

// Thread numbers come from one counter shared by all rooms. Creation is refused once the room
// holds 200 threads or the next number would pass 999999, which keeps numbers to six digits. The
// outcome is written on both success and failure.
std::optional<int> BbsStore::CreateThread(std::string_view room, std::u16string title,
                                          const PostInput& first, const DateTime& posted,
                                          PostOutcome* outcome) {
  PostOutcome result = PostOutcome::kStored;
  if (!IsRoom(room)) {
    result = PostOutcome::kNoSuchRoom;
  } else if (RoomSize(room) >= kMaxThreadsPerRoom || next_number_ > 999999) {
    result = PostOutcome::kRoomFull;
  }
  if (outcome) *outcome = result;
  if (result != PostOutcome::kStored) return std::nullopt;
  Thread t;
  t.room = std::string(room);
  t.number = next_number_++;
  t.title = std::move(title);
  t.comments.push_back(Comment{1, posted, first.name, first.mail, first.url, first.msg});
  // latest_post_ is raised so that NextPostTime keeps each later post after this one.
  latest_post_ = std::max(latest_post_, ToSeconds(posted));
  threads_.push_back(std::move(t));
  return threads_.back().number;
}

// The new comment is numbered count()+1, taken before the push, so a thread of three comments gets
// comment 4.
PostOutcome BbsStore::AddComment(std::string_view room, int thread_number, const PostInput& input,
                                 const DateTime& posted) {
  if (!IsRoom(room)) return PostOutcome::kNoSuchRoom;
  Thread* t = MutableThread(room, thread_number);
  if (!t) return PostOutcome::kNoSuchThread;
  if (t->comments.size() >= kMaxCommentsPerThread) return PostOutcome::kThreadFull;
  t->comments.push_back(
      Comment{t->count() + 1, posted, input.name, input.mail, input.url, input.msg});
  latest_post_ = std::max(latest_post_, ToSeconds(posted));
  return PostOutcome::kStored;
}

// Any six-digit number from 100001 is accepted, even below kFirstThreadNumber. Duplicates are
// checked across all rooms. Comments are renumbered 1..n whatever numbers they carried.
// next_number_ is raised past the restored number, so restoring 200010 makes the next new thread
// at least 200011.
bool BbsStore::RestoreThread(Thread thread) {
  if (!IsRoom(thread.room) || thread.comments.empty() || thread.number < 100001 ||
      thread.number > 999999 || thread.comments.size() > kMaxCommentsPerThread) {
    return false;
  }
  for (const Thread& t : threads_) {
    if (t.number == thread.number) return false;
  }
  for (std::size_t i = 0; i < thread.comments.size(); ++i) {
    thread.comments[i].number = static_cast<int>(i) + 1;
    latest_post_ = std::max(latest_post_, ToSeconds(thread.comments[i].posted));
  }
  next_number_ = std::max(next_number_, thread.number + 1);
  threads_.push_back(std::move(thread));
  return true;
}

// The pointer points into threads_, so a later push_back by CreateThread or RestoreThread can move
// the vector and leave it dangling.
const Thread* BbsStore::FindThread(std::string_view room, int thread_number) const {
  for (const Thread& t : threads_) {
    if (t.room == room && t.number == thread_number) return &t;
  }
  return nullptr;
}

// The store is non-const here, so casting constness away from the shared lookup's result gives a
// writable thread.
Thread* BbsStore::MutableThread(std::string_view room, int thread_number) {
  return const_cast<Thread*>(FindThread(room, thread_number));
}

std::size_t BbsStore::RoomSize(std::string_view room) const {
  return static_cast<std::size_t>(std::count_if(threads_.begin(), threads_.end(),
                                                [&](const Thread& t) { return t.room == room; }));
}

// Latest last comment comes first. With equal times, the higher number wins: #200005 comes before
// #200003. last_posted needs a comment, which every thread has, since creation adds one and
// restore rejects empty threads.
std::vector<const Thread*> BbsStore::RoomThreads(std::string_view room) const {
  std::vector<const Thread*> out;
  for (const Thread& t : threads_) {
    if (t.room == room) out.push_back(&t);
  }
  std::sort(out.begin(), out.end(), [](const Thread* a, const Thread* b) {
    if (ToSeconds(a->last_posted()) != ToSeconds(b->last_posted())) {
      return Later(a->last_posted(), b->last_posted());
    }
    return a->number > b->number;
  });
  return out;
}

// A thread qualifies when one of its comments is dated inside the window, for example from
// 20010120 to 20010121. Its hit time is the last such comment in list order. Keywords are tested
// against the whole thread, not only the comments in the window.
std::vector<SearchHit> BbsStore::Search(const std::vector<std::string>& rooms, int from_key,
                                        int to_key, const std::vector<std::u16string>& keywords,
                                        bool match_all) const {
  std::vector<SearchHit> hits;
  for (const Thread& t : threads_) {
    if (std::find(rooms.begin(), rooms.end(), t.room) == rooms.end()) continue;
    const Comment* last = nullptr;
    for (const Comment& c : t.comments) {
      const int key = DateKey(c.posted);
      if (key >= from_key && key <= to_key) last = &c;
    }
    if (last && MatchesKeywords(t, keywords, match_all)) hits.push_back({&t, last->posted});
  }
  std::sort(hits.begin(), hits.end(), [](const SearchHit& a, const SearchHit& b) {
    if (ToSeconds(a.last_in_window) != ToSeconds(b.last_in_window)) {
      return Later(a.last_in_window, b.last_in_window);
    }
    return a.thread->number > b.thread->number;
  });
  return hits;
}

// latest_post_ starts at -1, so the first post takes now as it is. If now is 10:00:00 and the
// latest post was at 10:00:00, the answer is 10:00:01.
DateTime BbsStore::NextPostTime(const DateTime& now) const {
  const long long at = std::max(ToSeconds(now), latest_post_ + 1);
  return FromSeconds(at);
}

}  // namespace mirune::demo_bbs
