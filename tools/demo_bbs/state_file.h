// SPDX-License-Identifier: GPL-3.0-or-later
// The board kept across restarts (--state FILE): UTF-8 text, one line per
// thread ("T", room, number, title) followed by one line per comment ("C",
// date-time, name, mail, url, message), fields separated by tabs, with
// backslash, tab, CR and LF escaped as \\ \t \r \n.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tools/demo_bbs/bbs_store.h"

namespace mirune::demo_bbs {

std::string SaveState(const BbsStore& store);
// Nothing when the text is not such a file.
std::optional<BbsStore> LoadState(std::string_view text);

}  // namespace mirune::demo_bbs
