// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/config.h"

#include <glib.h>

#include "common/utf.h"
#include "core/app_files.h"
#include "core/config_defaults.h"

namespace mirune {
namespace {

std::u16string U(const char* utf8) { return FromUtf8(utf8); }

// `pattern` with every "{digit}" replaced by the digit.
std::u16string WithDigit(const char* pattern, int digit) {
  // g_strsplit with -1 splits at every "{digit}", and joining the pieces with the one-character
  // digit string puts the digit into each gap: "a{digit}b" with 3 gives ["a", "b"], which joins to
  // "a3b"; a pattern without "{digit}" comes back unchanged.
  gchar** parts = g_strsplit(pattern, "{digit}", -1);
  // Only 0 to 9 give one ASCII digit here; the caller's loop passes exactly those.
  const char text[] = {static_cast<char>('0' + digit), '\0'};
  gchar* joined = g_strjoinv(text, parts);
  std::u16string out = U(joined);
  g_free(joined);
  g_strfreev(parts);
  return out;
}

}  // namespace

std::u16string FileUri(const std::string& path) {
  GError* error = nullptr;
  gchar* uri = g_filename_to_uri(path.c_str(), nullptr, &error);
  // A relative path or a failed conversion gives null and sets `error`; the caller then gets an
  // empty address.
  if (!uri) {
    g_warning("no file address for %s: %s", path.c_str(), error->message);
    g_error_free(error);
    return {};
  }
  std::u16string address = FromUtf8(uri);
  g_free(uri);
  return address;
}

Addresses DefaultAddresses(const std::string& app_dir, const std::string& help_dir) {
  Addresses a;
  a.BbsBaseUrl = U(MIRUNE_DEFAULT_BBS_BASE_URL);
  a.HomeBaseUrl = U(MIRUNE_DEFAULT_HOME_BASE_URL);
  // A build without a home base falls back to the local help pages, and an explicit `help_dir`
  // wins over the folder under `app_dir`.
  if (a.HomeBaseUrl.empty())
    a.HomeBaseUrl = FileUri(help_dir.empty() ? app_dir + kHelpFolderName : help_dir);
  a.SearchHelperUrl = U(MIRUNE_DEFAULT_SEARCH_HELPER_URL);
  a.RadioBaseUrl = U(MIRUNE_DEFAULT_RADIO_BASE_URL);
  for (int d = 0; d < 10; ++d) {
    // All ten slots are filled, slot 5 included, each from the same pattern with its own digit.
    a.StationPlaylistUrl[d] = WithDigit(MIRUNE_DEFAULT_STATION_PLAYLIST_URL, d);
  }
  a.ProgrammeSiteUrl = U(MIRUNE_DEFAULT_PROGRAMME_SITE_URL);
  a.OtherStationTopUrl = U(MIRUNE_DEFAULT_OTHER_STATION_TOP_URL);
  a.OtherProgrammeUrl = U(MIRUNE_DEFAULT_OTHER_PROGRAMME_URL);
  a.HostTopUrl = U(MIRUNE_DEFAULT_HOST_TOP_URL);
  a.HostPlaylistUrl = U(MIRUNE_DEFAULT_HOST_PLAYLIST_URL);
  gchar** names = g_strsplit(MIRUNE_DEFAULT_PROGRAMME_NAMES, "|", -1);
  // Names are split on "|" and taken up to ten; fewer names leave the later slots empty, and an
  // empty list (g_strsplit of "" gives an empty vector) fills none.
  for (int d = 0; d < 10 && names[d]; ++d) a.ProgrammeNames[d] = U(names[d]);
  g_strfreev(names);
  a.OtherProgrammeName = U(MIRUNE_DEFAULT_OTHER_PROGRAMME_NAME);
  a.HostName = U(MIRUNE_DEFAULT_HOST_NAME);
  a.HostProgrammeTitle = U(MIRUNE_DEFAULT_HOST_PROGRAMME_TITLE);
  return a;
}

}  // namespace mirune
