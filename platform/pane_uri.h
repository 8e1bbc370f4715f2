// SPDX-License-Identifier: GPL-3.0-or-later
// Address helpers of the browser panes (header-only, GLib only).
#pragma once

#include <glib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace mirune {

// The local path of a "file:" address, decoded, without query and
// fragment; empty for any other address or one that GLib cannot turn into a
// path (a broken escape). `host`, when given, gets the address's host name
// (empty for none).
inline std::string LocalPathOfUri(std::string_view uri, std::string* host = nullptr) {
  const std::string address(uri.substr(0, uri.find_first_of("?#")));
  gchar* host_name = nullptr;
  std::unique_ptr<gchar, decltype(&g_free)> path(
      g_filename_from_uri(address.c_str(), host ? &host_name : nullptr, nullptr), &g_free);
  if (host) *host = host_name ? host_name : "";
  g_free(host_name);
  return path ? std::string(path.get()) : std::string();
}

// The file name of a "file:" address ("file:///a/b/wb1.htm" -> "wb1.htm"),
// decoded; empty for any other address, one that ends in "/", or one that
// GLib cannot turn into a path (a broken escape). Query and fragment are
// not part of the name.
inline std::string FileNameOfUri(std::string_view uri) {
  const std::string path = LocalPathOfUri(uri);
  if (path.empty()) return {};
  return std::filesystem::path(path).filename().string();
}

// True for an "http:" or "https:" address (scheme in any case): the only
// addresses a page may have opened outside the reader. A page's other
// schemes (file:, custom handlers) are not handed to the desktop.
inline bool IsWebAddress(const char* uri) {
  const char* scheme = uri ? g_uri_peek_scheme(uri) : nullptr;  // lower case, interned
  return scheme && (std::string_view(scheme) == "http" || std::string_view(scheme) == "https");
}

// The media type under which the desktop registers players for a stream
// playlist address, judged by its file extension; empty when the address
// names no known playlist (its type then comes from the server's answer).
// A table, not the desktop's content types: shared-mime-info gives .ram,
// .rm, .ra and .asx other types than the players of these streams register.
inline std::string PlaylistMimeOfUri(std::string_view uri) {
  std::string_view path = uri.substr(0, uri.find_first_of("?#"));
  std::size_t dot = path.rfind('.');
  if (dot == std::string_view::npos || path.find('/', dot) != std::string_view::npos) return {};
  std::string ext(path.substr(dot + 1));
  std::transform(ext.begin(), ext.end(), ext.begin(), [](char c) { return g_ascii_tolower(c); });
  if (ext == "ram" || ext == "rm" || ext == "ra") return "audio/x-pn-realaudio";
  if (ext == "m3u") return "audio/x-mpegurl";
  if (ext == "pls") return "audio/x-scpls";
  if (ext == "asx") return "video/x-ms-asf";
  return {};
}

}  // namespace mirune
