// SPDX-License-Identifier: GPL-3.0-or-later
// Calendar arithmetic for the demo BBS: post times, date windows and the
// clock flag.
#pragma once

#include <optional>
#include <string_view>

#include "common/datetime.h"

namespace mirune::demo_bbs {

// Seconds since 1970-01-01 0:00:00, ignoring time zones (as UTC).
long long ToSeconds(const DateTime& dt);
DateTime FromSeconds(long long seconds);

DateTime AddSeconds(const DateTime& dt, long long seconds);

// Year, month and day folded into one comparable number (yyyymmdd).
inline int DateKey(int year, int month, int day) { return year * 10000 + month * 100 + day; }
inline int DateKey(const DateTime& dt) { return DateKey(dt.year, dt.month, dt.day); }

bool IsValidDate(int year, int month, int day);

// "2001/01/20 9:05:03" (one- or two-digit hour); nothing for anything else.
std::optional<DateTime> ParseDateTime(std::string_view text);

// A clock that always reads the same time (--clock); the board still moves
// each new post on by a second, see BbsStore::NextPostTime.
class FixedClock : public Clock {
 public:
  explicit FixedClock(const DateTime& at) : at_(at) {}
  DateTime Now() const override { return at_; }

 private:
  DateTime at_;
};

}  // namespace mirune::demo_bbs
