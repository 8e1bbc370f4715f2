// SPDX-License-Identifier: GPL-3.0-or-later
// Fixed pages around the board: the radio station's placeholder pages and
// playlists, and the keyword-search helper.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mirune::demo_bbs {

// /radio/, /radio/programme/, /radio/other/, /radio/other/listen.html,
// /radio/host/, /search/search.htm and /search/white.htm.
std::optional<std::u16string> FixedPage(std::string_view path);

// /radio/ram/<digit>.ram and /radio/host/show.ram: one stream address line
// pointing back at this server (port `port` on 127.0.0.1).
std::optional<std::string> Playlist(std::string_view path, int port);
inline constexpr char kPlaylistType[] = "audio/x-pn-realaudio";

}  // namespace mirune::demo_bbs
