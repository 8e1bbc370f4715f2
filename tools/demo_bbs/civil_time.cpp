// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/demo_bbs/civil_time.h"

#include <glib.h>

#include <ctime>

namespace mirune::demo_bbs {

namespace {

// Fields are copied unchecked, and tm_isdst stays 0. Out-of-range values are left for timegm to
// normalize.
std::tm ToTm(const DateTime& dt) {
  std::tm tm{};
  tm.tm_year = dt.year - 1900;
  tm.tm_mon = dt.month - 1;
  tm.tm_mday = dt.day;
  tm.tm_hour = dt.hour;
  tm.tm_min = dt.minute;
  tm.tm_sec = dt.second;
  return tm;
}

}  // namespace

// timegm reads the fields as UTC, so the local time zone never shifts the count.
long long ToSeconds(const DateTime& dt) {
  std::tm tm = ToTm(dt);
  return static_cast<long long>(timegm(&tm));
}

// gmtime_r also works in UTC, so FromSeconds undoes ToSeconds for in-range dates.
DateTime FromSeconds(long long seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
  return DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

DateTime AddSeconds(const DateTime& dt, long long seconds) {
  return FromSeconds(ToSeconds(dt) + seconds);
}

// timegm moves a day past the month's end into the next month.
bool IsValidDate(int year, int month, int day) {
  // Noon is used only as a neutral hour. For 2001/02/30, timegm rolls the date into March, tm_mon
  // no longer equals 1, and the date is rejected.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  std::tm tm = ToTm(DateTime{year, month, day, 12, 0, 0});
  timegm(&tm);
  return tm.tm_mday == day && tm.tm_mon == month - 1;
}

namespace {

// Digits where `pattern` has 'd', the same character elsewhere.
bool Matches(std::string_view text, std::string_view pattern) {
  // The lengths must match first, so every index is valid in both strings.
  if (text.size() != pattern.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool digit = g_ascii_isdigit(text[i]);
    if (pattern[i] == 'd' ? !digit : text[i] != pattern[i]) return false;
  }
  return true;
}

// Only called on spans that Matches has already proved to be digits.
int Number(std::string_view text, std::size_t at, std::size_t length) {
  int value = 0;
  for (std::size_t i = at; i < at + length; ++i) value = value * 10 + (text[i] - '0');
  return value;
}

}  // namespace

// In "2001/01/20 9:05:03", h is 1, so the hour is read at 11, the minute at 13 and the second at
// 16. With a two-digit hour, these move to 11–12, 14 and 17.
std::optional<DateTime> ParseDateTime(std::string_view text) {
  const bool short_hour = Matches(text, "dddd/dd/dd d:dd:dd");
  if (!short_hour && !Matches(text, "dddd/dd/dd dd:dd:dd")) return std::nullopt;
  const std::size_t h = short_hour ? 1 : 2;
  DateTime dt{Number(text, 0, 4),  Number(text, 5, 2),      Number(text, 8, 2),
              Number(text, 11, h), Number(text, 12 + h, 2), Number(text, 15 + h, 2)};
  if (!IsValidDate(dt.year, dt.month, dt.day) || dt.hour > 23 || dt.minute > 59 || dt.second > 59) {
    return std::nullopt;
  }
  return dt;
}

}  // namespace mirune::demo_bbs
