// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/draft_store.h"

#include <glib.h>

#include "common/file_write.h"

namespace mirune {
namespace {

constexpr char kTextKey[] = "text";
constexpr char kSavedKey[] = "saved";

}  // namespace

DraftStore::DraftStore(std::string path, std::int64_t now) : path_(std::move(path)) {
  GKeyFile* file = g_key_file_new();
  GError* error = nullptr;
  bool dropped = false;
  // A missing file is the normal first start and quietly gives an empty store; any other read
  // error is logged, and the store still starts empty.
  if (g_key_file_load_from_file(file, path_.c_str(), G_KEY_FILE_NONE, &error)) {
    gsize n = 0;
    gchar** groups = g_key_file_get_groups(file, &n);
    for (gsize i = 0; i < n; ++i) {
      gchar* text = g_key_file_get_string(file, groups[i], kTextKey, nullptr);
      const std::int64_t saved = g_key_file_get_int64(file, groups[i], kSavedKey, nullptr);
      // A draft is kept only when it is non-empty, valid UTF-8 and at most kDraftKeepSeconds old.
      // A missing "saved" reads as 0, so that draft is dropped. Exactly 30 days old is kept, and
      // one second more is dropped.
      if (text && *text && g_utf8_validate(text, -1, nullptr) && now - saved <= kDraftKeepSeconds) {
        drafts_[groups[i]] = Draft{text, saved};
      } else {
        dropped = true;
      }
      g_free(text);
    }
    g_strfreev(groups);
  } else {
    if (!g_error_matches(error, G_FILE_ERROR, G_FILE_ERROR_NOENT)) {
      g_warning("the drafts %s cannot be read: %s", path_.c_str(), error->message);
    }
    g_error_free(error);
  }
  g_key_file_free(file);
  // The file is rewritten only when something was dropped, so a clean file is left untouched at
  // start.
  if (dropped) Save();
}

std::string DraftStore::Key(const std::string& room, const std::string& thread) {
  return room + "/" + thread;
}

std::string DraftStore::Get(const std::string& room, const std::string& thread) const {
  auto it = drafts_.find(Key(room, thread));
  return it == drafts_.end() ? std::string() : it->second.text;
}

void DraftStore::Put(const std::string& room, const std::string& thread, const std::string& text,
                     std::int64_t now) {
  if (text.empty()) {
    Drop(room, thread);
    return;
  }
  // Invalid UTF-8 is ignored, and any earlier draft stays as it was.
  if (!g_utf8_validate(text.c_str(), -1, nullptr)) return;
  // operator[] creates an empty entry for a new key; `text` is non-empty here, so a new entry
  // never matches it and is always filled and saved.
  Draft& d = drafts_[Key(room, thread)];
  // Unchanged text keeps its old saved time and skips the write, so it does not restart the
  // draft's age.
  if (d.text == text) return;
  d = Draft{text, now};
  Save();
}

void DraftStore::Drop(const std::string& room, const std::string& thread) {
  // The file is written only when erase actually removed a draft.
  if (drafts_.erase(Key(room, thread)) > 0) Save();
}

void DraftStore::Save() const {
  GKeyFile* file = g_key_file_new();
  for (const auto& [key, d] : drafts_) {
    g_key_file_set_string(file, key.c_str(), kTextKey, d.text.c_str());
    g_key_file_set_int64(file, key.c_str(), kSavedKey, d.saved);
  }
  gsize length = 0;
  gchar* data = g_key_file_to_data(file, &length, nullptr);
  // On a failed write only a warning is logged; the drafts in memory stay and go out with the next
  // change.
  if (!WriteFileAtomic(path_, std::string_view(data, length), FileMode::kOwnerOnly)) {
    g_warning("the drafts %s cannot be written", path_.c_str());
  }
  g_free(data);
  g_key_file_free(file);
}

}  // namespace mirune
