#include "common/datetime.h"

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

DateTime SystemClock::Now() const {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

}  // namespace mirune
