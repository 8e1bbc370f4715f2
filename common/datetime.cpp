// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/datetime.h"

#include <glib.h>

#include <cstdio>
#include <ctime>

#include "common/utf.h"

namespace mirune {

std::u16string FormatDateTime(const DateTime& dt) {
  char buf[64];
  // The hour uses %d with no zero padding, so nine o'clock reads "9:05:03", while minutes and
  // seconds keep two digits.
  std::snprintf(buf, sizeof(buf), "%04d/%02d/%02d %d:%02d:%02d", dt.year, dt.month, dt.day, dt.hour,
                dt.minute, dt.second);
  return FromUtf8(buf);
}

std::u16string Mid(std::u16string_view text, std::size_t start1, std::size_t length) {
  // start1 counts from 1, so 0 or a start past the end gives empty text; substr clips the length,
  // so Mid(u"abc", 2, 5) gives "bc".
  if (start1 == 0 || start1 > text.size()) return {};
  return std::u16string(text.substr(start1 - 1, length));
}

DateTime DaysBefore(const DateTime& dt, int days) {
  // An invalid date such as month 0 or February 30 comes back unchanged.
  if (!g_date_valid_dmy(static_cast<GDateDay>(dt.day), static_cast<GDateMonth>(dt.month),
                        static_cast<GDateYear>(dt.year))) {
    return dt;
  }
  GDate date;
  g_date_clear(&date, 1);
  g_date_set_dmy(&date, static_cast<GDateDay>(dt.day), static_cast<GDateMonth>(dt.month),
                 static_cast<GDateYear>(dt.year));
  // GDate does the calendar arithmetic, so month ends, year ends and leap years come out right:
  // 2001/03/01 minus 1 day gives 2001/02/28.
  g_date_subtract_days(&date, static_cast<guint>(days));
  // Copying dt first keeps the hour, minute and second.
  DateTime earlier = dt;
  earlier.year = g_date_get_year(&date);
  earlier.month = g_date_get_month(&date);
  earlier.day = g_date_get_day(&date);
  return earlier;
}

namespace {

// Reads a run of `min` to `max` digits at `pos`, moving `pos` past it; -1
// when there is no such run.
int Digits(std::u16string_view t, std::size_t& pos, std::size_t min, std::size_t max) {
  std::size_t end = pos;
  int value = 0;
  // Reading stops after max digits even when more follow, so a fifth year digit is left behind for
  // Expect to reject.
  while (end < t.size() && end - pos < max && t[end] >= u'0' && t[end] <= u'9') {
    value = value * 10 + (t[end] - u'0');
    ++end;
  }
  if (end - pos < min) return -1;
  pos = end;
  return value;
}

bool Expect(std::u16string_view t, std::size_t& pos, char16_t c) {
  if (pos >= t.size() || t[pos] != c) return false;
  ++pos;
  return true;
}

}  // namespace

bool IsDateTimeText(std::u16string_view t) {
  std::size_t pos = 0;
  const int year = Digits(t, pos, 4, 4);
  // Digits gives -1 on a short run, and year < 1 also rejects year 0000.
  if (year < 1 || !Expect(t, pos, u'/')) return false;
  const int month = Digits(t, pos, 2, 2);
  if (month < 1 || !Expect(t, pos, u'/')) return false;
  const int day = Digits(t, pos, 2, 2);
  if (day < 1 || !g_date_valid_dmy(static_cast<GDateDay>(day), static_cast<GDateMonth>(month),
                                   static_cast<GDateYear>(year))) {
    return false;
  }
  // A bare date with nothing after it is accepted.
  if (pos == t.size()) return true;
  if (!Expect(t, pos, u' ')) return false;
  const int hour = Digits(t, pos, 1, 2);
  if (hour < 0 || hour > 23 || !Expect(t, pos, u':')) return false;
  const int minute = Digits(t, pos, 2, 2);
  if (minute < 0 || minute > 59 || !Expect(t, pos, u':')) return false;
  const int second = Digits(t, pos, 2, 2);
  return second >= 0 && second <= 59 && pos == t.size();
}

DateTime SystemClock::Now() const {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  // localtime_r fills tm without shared static storage; tm_year counts from 1900 and tm_mon from
  // 0.
  localtime_r(&t, &tm);
  return DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

}  // namespace mirune
