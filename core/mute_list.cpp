// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/mute_list.h"

#include <glib.h>

#include <algorithm>

#include "common/file_write.h"

namespace mirune {
namespace {

constexpr char kGroup[] = "mute";
constexpr char kKey[] = "entries";

// Works on a copy because g_strstrip edits the buffer it is given; it removes leading and trailing
// ASCII whitespace, so " foo " becomes "foo".
std::string Trimmed(const std::string& text) {
  gchar* copy = g_strstrip(g_strdup(text.c_str()));
  std::string out = copy;
  g_free(copy);
  return out;
}

}  // namespace

MuteList::MuteList(std::string path) : path_(std::move(path)) {
  GKeyFile* file = g_key_file_new();
  GError* error = nullptr;
  if (g_key_file_load_from_file(file, path_.c_str(), G_KEY_FILE_NONE, &error)) {
    gsize n = 0;
    // A missing group or key yields a null list, so the loop below does not run and the list stays
    // empty.
    gchar** list = g_key_file_get_string_list(file, kGroup, kKey, &n, nullptr);
    for (gsize i = 0; list && i < n; ++i) {
      const std::string entry = Trimmed(list[i]);
      // Loading applies the same rules as Add: blank, non-UTF-8 and repeated entries are dropped,
      // and the first copy keeps its place, so "a", " a", "b" load as "a", "b".
      if (!entry.empty() && g_utf8_validate(entry.c_str(), -1, nullptr) &&
          std::find(entries_.begin(), entries_.end(), entry) == entries_.end()) {
        entries_.push_back(entry);
      }
    }
    g_strfreev(list);
  } else {
    // A file that does not exist yet is silent; any other load failure is logged, and the list
    // still starts empty.
    if (!g_error_matches(error, G_FILE_ERROR, G_FILE_ERROR_NOENT)) {
      g_warning("the mute list %s cannot be read: %s", path_.c_str(), error->message);
    }
    g_error_free(error);
  }
  g_key_file_free(file);
}

bool MuteList::Add(const std::string& entry) {
  // The entry is trimmed before the duplicate check, so " foo " is refused when "foo" is already
  // held.
  const std::string e = Trimmed(entry);
  if (e.empty() || !g_utf8_validate(e.c_str(), -1, nullptr) ||
      std::find(entries_.begin(), entries_.end(), e) != entries_.end()) {
    return false;
  }
  entries_.push_back(e);
  Save();
  return true;
}

bool MuteList::Remove(const std::string& entry) {
  // The match is exact and untrimmed, so " foo" does not remove "foo".
  auto it = std::find(entries_.begin(), entries_.end(), entry);
  if (it == entries_.end()) return false;
  entries_.erase(it);
  Save();
  return true;
}

void MuteList::Save() {
  GKeyFile* file = g_key_file_new();
  std::vector<const gchar*> list;
  for (const std::string& e : entries_) list.push_back(e.c_str());
  // The pointers point into entries_, which does not change during this call.
  g_key_file_set_string_list(file, kGroup, kKey, list.data(), list.size());
  gsize length = 0;
  gchar* data = g_key_file_to_data(file, &length, nullptr);
  // Listeners below still run when this write fails; the failure is only logged.
  if (!WriteFileAtomic(path_, std::string_view(data, length))) {
    g_warning("the mute list %s cannot be written", path_.c_str());
  }
  g_free(data);
  g_key_file_free(file);
  // A listener may remove itself while it runs.
  const auto listeners = listeners_;
  for (const auto& entry : listeners) entry.second();
}

int MuteList::OnChange(std::function<void()> listener) {
  // Ids start at 1 and grow with each call, so an id is never handed out twice.
  listeners_[++next_id_] = std::move(listener);
  return next_id_;
}

void MuteList::RemoveListener(int id) { listeners_.erase(id); }

}  // namespace mirune
