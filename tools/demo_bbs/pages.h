// SPDX-License-Identifier: GPL-3.0-or-later
// The demo BBS's HTML pages, as text; the site encodes them as CP932.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/demo_bbs/bbs_store.h"

namespace mirune::demo_bbs {

// &, <, >, " and ' as entities; line breaks as <br>.
std::u16string HtmlEscape(std::u16string_view text);

// CP932 bytes of a page; a character CP932 cannot hold becomes "?".
std::string EncodePage(std::u16string_view page);

// A room page or search answer begins with this header. Its first "防熱" is
// followed by exactly 246 characters before the list, the last two of them
// blanks, so a reader that drops the 246 characters from the marker on keeps
// the list behind two blanks.
std::u16string ListHeader(std::u16string_view title, std::u16string_view subtitle);
inline constexpr std::size_t kListHeaderFollowing = 246;

// "../<room>/<NNNNNN>_<count>.html", relative to a room or program page.
std::u16string ThreadLink(const Thread& t);

std::u16string TopPage();
std::u16string RoomPage(std::string_view room, const std::vector<const Thread*>& threads);
std::u16string ThreadPage(const Thread& t);
std::u16string SearchPage(const std::vector<SearchHit>& hits);
inline constexpr char16_t kNoResults[] = u"該当する書き込みはありませんでした。";
std::u16string NewThreadForm(std::string_view room);

// A short page with a title, one message and a link (none when empty).
std::u16string MessagePage(std::u16string_view title, std::u16string_view message,
                           std::u16string_view link = u"", std::u16string_view link_text = u"");
// The answer to a stored post; it says "書き込みました".
std::u16string PostedPage(const Thread& t);
std::u16string ErrorPage(std::u16string_view message);
std::u16string NotFoundPage();

}  // namespace mirune::demo_bbs
