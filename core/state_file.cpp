// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/state_file.h"

#include <glib.h>

#include "common/file_write.h"

namespace mirune {

namespace {

constexpr char kGroup[] = "main-pane";
constexpr char kZoomKey[] = "zoom";

// The state file as it is, or an empty key file when it is missing or
// damaged (a damaged file is logged and replaced at the next write).
GKeyFile* Load(const std::string& path) {
  GKeyFile* file = g_key_file_new();
  GError* error = nullptr;
  if (!g_key_file_load_from_file(file, path.c_str(), G_KEY_FILE_KEEP_COMMENTS, &error)) {
    if (!g_error_matches(error, G_FILE_ERROR, G_FILE_ERROR_NOENT)) {
      g_warning("%s cannot be read: %s", path.c_str(), error->message);
    }
    g_error_free(error);
    g_key_file_free(file);
    file = g_key_file_new();
  }
  return file;
}

}  // namespace

std::optional<double> ReadMainPaneZoom(const std::string& data_dir) {
  GKeyFile* file = Load(data_dir + kStateFileName);
  GError* error = nullptr;
  const double level = g_key_file_get_double(file, kGroup, kZoomKey, &error);
  g_key_file_free(file);
  if (error) {
    g_error_free(error);
    return std::nullopt;
  }
  return level;
}

bool WriteMainPaneZoom(const std::string& data_dir, double level) {
  const std::string path = data_dir + kStateFileName;
  GKeyFile* file = Load(path);
  g_key_file_set_double(file, kGroup, kZoomKey, level);
  gsize length = 0;
  gchar* data = g_key_file_to_data(file, &length, nullptr);
  g_key_file_free(file);
  const bool ok = WriteFileAtomic(path, std::string_view(data, length));
  g_free(data);
  if (!ok) g_warning("%s cannot be written", path.c_str());
  return ok;
}

}  // namespace mirune
