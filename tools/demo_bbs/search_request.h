// SPDX-License-Identifier: GPL-3.0-or-later
// The search program's query: which rooms, which dates, which words.
//   room_name=<key>&room_name_<key>=ON&all_text=&kwd=&method=AND&days=3
//   &date2=1&by=2001&bm=01&bd=10&ay=2001&am=01&ad=15
#pragma once

#include <string>
#include <vector>

#include "common/datetime.h"
#include "tools/demo_bbs/form_fields.h"

namespace mirune::demo_bbs {

struct SearchRequest {
  std::vector<std::string> rooms;        // every room_name_<key>=ON, in room order
  int from_key = 0;                      // DateKey of the first day
  int to_key = 0;                        // DateKey of the last day
  std::vector<std::u16string> keywords;  // kwd split at blanks
  bool match_all = true;                 // method=AND (OR otherwise)
};

struct SearchParse {
  bool ok = false;
  SearchRequest request;
  std::u16string error;  // the message of the error page when not ok
};

// With date2=1 the window runs from by/bm/bd to ay/am/ad; otherwise it is the
// last `days` days (1-31, default 3) up to `today`. A query naming no room,
// or whose dates are missing or no calendar dates, is refused.
SearchParse ParseSearchRequest(const FormFields& query, const DateTime& today);

}  // namespace mirune::demo_bbs
