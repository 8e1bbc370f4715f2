#include "common/datetime.h"

#include <glib.h>

#include <cstdio>
#include <ctime>

#include "common/utf.h"

namespace mirune {

std::u16string FormatDateTime(const DateTime& dt) {
  char buf[64];
  std::snprintf(buf, sizeof(buf), "%04d/%02d/%02d %d:%02d:%02d", dt.year, dt.month, dt.day, dt.hour,
                dt.minute, dt.second);
  return FromUtf8(buf);
}

std::u16string Mid(std::u16string_view text, std::size_t start1, std::size_t length) {
  if (start1 == 0 || start1 > text.size()) return {};
  return std::u16string(text.substr(start1 - 1, length));
}

DateTime DaysBefore(const DateTime& dt, int days) {
  if (!g_date_valid_dmy(static_cast<GDateDay>(dt.day), static_cast<GDateMonth>(dt.month),
                        static_cast<GDateYear>(dt.year))) {
    return dt;
  }
  GDate date;
  g_date_clear(&date, 1);
  g_date_set_dmy(&date, static_cast<GDateDay>(dt.day), static_cast<GDateMonth>(dt.month),
                 static_cast<GDateYear>(dt.year));
  g_date_subtract_days(&date, static_cast<guint>(days));
  DateTime earlier = dt;
  earlier.year = g_date_get_year(&date);
  earlier.month = g_date_get_month(&date);
  earlier.day = g_date_get_day(&date);
  return earlier;
}

namespace {

// Reads `count` digits at `pos`; -1 when one of them is not a digit.
int Digits(std::u16string_view t, std::size_t pos, std::size_t count) {
  if (pos + count > t.size()) return -1;
  int value = 0;
  for (std::size_t i = pos; i < pos + count; ++i) {
    if (t[i] < u'0' || t[i] > u'9') return -1;
    value = value * 10 + (t[i] - u'0');
  }
  return value;
}

}  // namespace

bool IsDateTimeText(std::u16string_view t) {
  if (t.size() < 10 || t[4] != u'/' || t[7] != u'/') return false;
  const int year = Digits(t, 0, 4), month = Digits(t, 5, 2), day = Digits(t, 8, 2);
  if (year < 1 || month < 1 || day < 1 ||
      !g_date_valid_dmy(static_cast<GDateDay>(day), static_cast<GDateMonth>(month),
                        static_cast<GDateYear>(year))) {
    return false;
  }
  if (t.size() == 10) return true;
  if (t[10] != u' ') return false;
  const std::u16string_view time = t.substr(11);
  const std::size_t colon = time.find(u':');
  if (colon != 1 && colon != 2) return false;
  const int hour = Digits(time, 0, colon);
  if (hour < 0 || hour > 23 || time.size() != colon + 6 || time[colon + 3] != u':') return false;
  const int minute = Digits(time, colon + 1, 2), second = Digits(time, colon + 4, 2);
  return minute >= 0 && minute < 60 && second >= 0 && second < 60;
}

DateTime SystemClock::Now() const {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

}  // namespace mirune
