// SPDX-License-Identifier: GPL-3.0-or-later
// The demo BBS's board: eight rooms of threads, each a list of comments.
// Not thread-safe by itself; the site holds one lock around it.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/datetime.h"

namespace mirune::demo_bbs {

// The eight room keys in the order of the reader's room buttons.
inline constexpr std::array<std::string_view, 8> kRooms = {
    "mono", "ube", "shimonoseki", "korea", "rail", "hikoshima", "heike", "hofu"};
bool IsRoom(std::string_view key);

// A room's display name ("彦熱" for hikoshima, as on the reader's button).
std::u16string RoomCaption(std::string_view key);

// Limits that keep the board small. A thread may reach 1,000 comments (the
// long demo thread does), one more than its address's three-digit count.
inline constexpr std::size_t kMaxCommentsPerThread = 1000;
inline constexpr std::size_t kMaxThreadsPerRoom = 200;

struct Comment {
  int number = 0;  // 1 for the opening post
  DateTime posted;
  std::u16string name;
  std::u16string mail;
  std::u16string url;
  std::u16string msg;
};

struct Thread {
  std::string room;
  int number = 0;  // six digits
  std::u16string title;
  std::vector<Comment> comments;

  const DateTime& last_posted() const { return comments.back().posted; }
  int count() const { return static_cast<int>(comments.size()); }
};

// What a poster sends; the deletion password is not kept.
struct PostInput {
  std::u16string name;
  std::u16string mail;
  std::u16string url;
  std::u16string msg;
};

enum class PostOutcome { kStored, kNoSuchRoom, kNoSuchThread, kThreadFull, kRoomFull };

// One search hit: a thread and the time of its latest comment in the window.
struct SearchHit {
  const Thread* thread = nullptr;
  DateTime last_in_window;
};

class BbsStore {
 public:
  // Thread numbers are handed out from here up, across all rooms.
  static constexpr int kFirstThreadNumber = 200001;

  // A thread stored at `posted`. The number is the next free one.
  std::optional<int> CreateThread(std::string_view room, std::u16string title,
                                  const PostInput& first, const DateTime& posted,
                                  PostOutcome* outcome = nullptr);
  PostOutcome AddComment(std::string_view room, int thread_number, const PostInput& input,
                         const DateTime& posted);

  // Restores a stored thread as it was (state file); false when the room is
  // unknown, the number is taken or the thread has no comments.
  bool RestoreThread(Thread thread);

  const Thread* FindThread(std::string_view room, int thread_number) const;
  // The room's threads, latest comment first (ties: higher number first).
  std::vector<const Thread*> RoomThreads(std::string_view room) const;
  // Threads of the rooms with comments dated within [from_key, to_key]
  // (DateKey values) and, when keywords are given, whose comments hold them
  // (all of them with match_all, any otherwise); latest first.
  std::vector<SearchHit> Search(const std::vector<std::string>& rooms, int from_key, int to_key,
                                const std::vector<std::u16string>& keywords, bool match_all) const;

  // A post time not earlier than `now` and later than every stored post, so
  // the order of posts is the order of their times.
  DateTime NextPostTime(const DateTime& now) const;

  const std::vector<Thread>& threads() const { return threads_; }

 private:
  Thread* MutableThread(std::string_view room, int thread_number);
  std::size_t RoomSize(std::string_view room) const;

  std::vector<Thread> threads_;
  int next_number_ = kFirstThreadNumber;
  long long latest_post_ = -1;  // seconds, see civil_time.h
};

}  // namespace mirune::demo_bbs
