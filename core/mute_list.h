// SPDX-License-Identifier: GPL-3.0-or-later
// The mute list: words and poster names whose comments the reading aids
// collapse. Kept as a UTF-8 key file (mute.ini) in the user's data folder,
// written whole on every change.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/app_files.h"

namespace mirune {

class MuteList {
 public:
  // Reads `path` when it exists; a missing or unreadable file is an empty
  // list.
  explicit MuteList(std::string path);

  const std::vector<std::string>& entries() const { return entries_; }
  // Adds a UTF-8 entry; blanks around it are dropped. False (and nothing
  // written) for an empty entry or one already in the list.
  bool Add(const std::string& entry);
  bool Remove(const std::string& entry);
  // `listener` runs after every change (once the file was written).
  // Returns an id for RemoveListener.
  int OnChange(std::function<void()> listener);
  void RemoveListener(int id);

 private:
  void Save();

  std::string path_;
  std::vector<std::string> entries_;
  std::map<int, std::function<void()>> listeners_;
  int next_id_ = 0;
};

}  // namespace mirune
