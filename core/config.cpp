#include "core/config.h"

#include <glib.h>

#include <string_view>

#include "common/utf.h"
#include "core/config_defaults.h"

namespace mirune {
namespace {

std::u16string U(const char* utf8) { return FromUtf8(utf8); }

// `from` is not empty.
std::u16string ReplaceAll(std::u16string_view text, std::u16string_view from,
                          std::u16string_view to) {
  std::u16string out;
  std::size_t start = 0;
  for (std::size_t p = text.find(from); p != std::u16string_view::npos;
       p = text.find(from, start)) {
    out.append(text.substr(start, p - start)).append(to);
    start = p + from.size();
  }
  out.append(text.substr(start));
  return out;
}

}  // namespace

std::u16string FileUri(const std::string& path) {
  GError* error = nullptr;
  gchar* uri = g_filename_to_uri(path.c_str(), nullptr, &error);
  if (!uri) {
    g_log("mirune", G_LOG_LEVEL_WARNING, "no file address for %s: %s", path.c_str(),
          error->message);
    g_error_free(error);
    return {};
  }
  std::u16string address = FromUtf8(uri);
  g_free(uri);
  return address;
}

Addresses DefaultAddresses(const std::string& app_dir) {
  Addresses a;
  a.BbsBaseUrl = U(MIRUNE_DEFAULT_BBS_BASE_URL);
  a.HomeBaseUrl = U(MIRUNE_DEFAULT_HOME_BASE_URL);
  if (a.HomeBaseUrl.empty()) a.HomeBaseUrl = FileUri(app_dir + "help/");
  a.SearchHelperUrl = U(MIRUNE_DEFAULT_SEARCH_HELPER_URL);
  a.RadioBaseUrl = U(MIRUNE_DEFAULT_RADIO_BASE_URL);
  for (int d = 0; d < 10; ++d) {
    a.StationPlaylistUrl[d] =
        ReplaceAll(U(MIRUNE_DEFAULT_STATION_PLAYLIST_URL), u"{digit}", std::u16string(1, u'0' + d));
  }
  a.ProgrammeSiteUrl = U(MIRUNE_DEFAULT_PROGRAMME_SITE_URL);
  a.OtherStationTopUrl = U(MIRUNE_DEFAULT_OTHER_STATION_TOP_URL);
  a.OtherProgrammeUrl = U(MIRUNE_DEFAULT_OTHER_PROGRAMME_URL);
  a.HostTopUrl = U(MIRUNE_DEFAULT_HOST_TOP_URL);
  a.HostPlaylistUrl = U(MIRUNE_DEFAULT_HOST_PLAYLIST_URL);
  std::u16string names = U(MIRUNE_DEFAULT_PROGRAMME_NAMES);
  std::size_t start = 0;
  for (int d = 0; d < 10; ++d) {
    std::size_t bar = names.find(u'|', start);
    a.ProgrammeNames[d] = names.substr(start, bar == std::u16string::npos ? bar : bar - start);
    if (bar == std::u16string::npos) break;
    start = bar + 1;
  }
  a.OtherProgrammeName = U(MIRUNE_DEFAULT_OTHER_PROGRAMME_NAME);
  a.HostName = U(MIRUNE_DEFAULT_HOST_NAME);
  a.HostProgrammeTitle = U(MIRUNE_DEFAULT_HOST_PROGRAMME_TITLE);
  return a;
}

}  // namespace mirune
