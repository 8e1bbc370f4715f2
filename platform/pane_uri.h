// Address helpers of the browser panes (pure, header-only).
#pragma once

#include <string>
#include <string_view>

namespace mirune {

// Percent-decodes every escape ("%41" -> "A"); a broken escape stays as it is.
inline std::string PercentDecode(std::string_view text) {
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2])));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

// The file name of a "file:" address ("file:///a/b/wb1.htm" -> "wb1.htm"),
// decoded; empty for any other address or one that ends in "/".
inline std::string FileNameOfUri(std::string_view uri) {
  constexpr std::string_view kScheme = "file:";
  if (uri.size() < kScheme.size()) return {};
  for (std::size_t i = 0; i < kScheme.size(); ++i) {
    char c = uri[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kScheme[i]) return {};
  }
  std::string_view path = uri.substr(kScheme.size());
  path = path.substr(0, path.find_first_of("?#"));
  std::size_t slash = path.rfind('/');
  return PercentDecode(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// True for an "http:" or "https:" address (scheme in any case): the only
// addresses a page may have opened outside the reader. A page's other
// schemes (file:, custom handlers) are not handed to the desktop.
inline bool IsWebAddress(std::string_view uri) {
  std::string scheme;
  for (char c : uri.substr(0, uri.find(':'))) {
    scheme.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  }
  return uri.find(':') != std::string_view::npos && (scheme == "http" || scheme == "https");
}

// The media type under which the desktop registers players for a stream
// playlist address, judged by its file extension; empty when the address
// names no known playlist (its type then comes from the server's answer).
inline std::string PlaylistMimeOfUri(std::string_view uri) {
  std::string_view path = uri.substr(0, uri.find_first_of("?#"));
  std::size_t dot = path.rfind('.');
  if (dot == std::string_view::npos || path.find('/', dot) != std::string_view::npos) return {};
  std::string ext;
  for (char c : path.substr(dot + 1)) {
    ext.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  }
  if (ext == "ram" || ext == "rm" || ext == "ra") return "audio/x-pn-realaudio";
  if (ext == "m3u") return "audio/x-mpegurl";
  if (ext == "pls") return "audio/x-scpls";
  if (ext == "asx") return "video/x-ms-asf";
  return {};
}

}  // namespace mirune
