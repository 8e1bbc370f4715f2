// SPDX-License-Identifier: GPL-3.0-or-later
// Replies being written, kept per room and thread until they are posted:
// a UTF-8 key file (drafts.ini) in the user's data folder, owner-only, written
// whole on every change, so a crash or a kill keeps the last text written.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "core/app_files.h"

namespace mirune {

// A draft left this long is dropped when the reader starts.
inline constexpr std::int64_t kDraftKeepSeconds = 30LL * 24 * 60 * 60;

class DraftStore {
 public:
  // Reads `path` and drops the drafts saved more than kDraftKeepSeconds
  // before `now` (seconds since the epoch), writing the file again when it
  // dropped any.
  DraftStore(std::string path, std::int64_t now);

  // The draft of a room's thread; empty when there is none.
  std::string Get(const std::string& room, const std::string& thread) const;
  // Keeps `text` (UTF-8) as the thread's draft, saved at `now`; an empty
  // text drops the draft. Writes the file when something changed.
  void Put(const std::string& room, const std::string& thread, const std::string& text,
           std::int64_t now);
  void Drop(const std::string& room, const std::string& thread);

 private:
  struct Draft {
    std::string text;
    std::int64_t saved = 0;
  };
  static std::string Key(const std::string& room, const std::string& thread);
  void Save() const;

  std::string path_;
  std::map<std::string, Draft> drafts_;  // by "room/thread"
};

}  // namespace mirune
