// SPDX-License-Identifier: GPL-3.0-or-later
// Date-time values, their text form and the clock.
#pragma once

#include <string>
#include <string_view>

namespace mirune {

struct DateTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  bool operator==(const DateTime& o) const {
    return year == o.year && month == o.month && day == o.day && hour == o.hour &&
           minute == o.minute && second == o.second;
  }
};

// "2001/01/20 9:05:03": four-digit year, two-digit month and day, the hour
// without a leading zero, two-digit minutes and seconds.
std::u16string FormatDateTime(const DateTime& dt);

// The same moment `days` calendar days earlier (the time of day kept).
DateTime DaysBefore(const DateTime& dt, int days);

// Whether the text is a date-time text (the form FormatDateTime writes, the
// form the search query cuts by position): a valid calendar date as
// "yyyy/mm/dd", optionally followed by a blank and a time "h:mm:ss" (hour
// 0-23 of one or two digits).
bool IsDateTimeText(std::u16string_view text);

// Characters by position, counting from 1; fewer (or none) when the text is
// shorter. Mirrors how the reader cuts dates and addresses.
std::u16string Mid(std::u16string_view text, std::size_t start1, std::size_t length);

// Year, month and day cut from a date-time text by position (1-4, 6-7, 9-10),
// with no parsing and no check.
inline std::u16string CutYear(std::u16string_view t) { return Mid(t, 1, 4); }
inline std::u16string CutMonth(std::u16string_view t) { return Mid(t, 6, 2); }
inline std::u16string CutDay(std::u16string_view t) { return Mid(t, 9, 2); }

class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime Now() const = 0;
};

// The machine's local time.
class SystemClock : public Clock {
 public:
  DateTime Now() const override;
};

}  // namespace mirune
