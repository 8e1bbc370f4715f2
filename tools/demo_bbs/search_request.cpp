// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/demo_bbs/search_request.h"

#include <optional>

#include "tools/demo_bbs/bbs_store.h"
#include "tools/demo_bbs/civil_time.h"

namespace mirune::demo_bbs {

namespace {

// A whole number of 1-4 ASCII digits.
std::optional<int> SmallNumber(const std::optional<std::u16string>& text) {
  // At most four digits keep the value below 10000; "01" gives 1.
  if (!text || text->empty() || text->size() > 4) return std::nullopt;
  int value = 0;
  for (char16_t c : *text) {
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + (c - u'0');
  }
  return value;
}

std::optional<int> DateKeyOf(const FormFields& query, const char* y, const char* m, const char* d) {
  const auto year = SmallNumber(query.Get(y));
  const auto month = SmallNumber(query.Get(m));
  const auto day = SmallNumber(query.Get(d));
  // All three parts must parse and form a calendar date, so 2001/02/30 is refused.
  if (!year || !month || !day || !IsValidDate(*year, *month, *day)) return std::nullopt;
  return DateKey(*year, *month, *day);
}

std::vector<std::u16string> SplitWords(const std::u16string& text) {
  std::vector<std::u16string> words;
  std::u16string word;
  for (char16_t c : text + u' ') {
    if (c == u' ' || c == u'\u3000') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  return words;
}

// ok keeps its false default.
SearchParse Fail(const char16_t* message) {
  SearchParse parse;
  parse.error = message;
  return parse;
}

}  // namespace

SearchParse ParseSearchRequest(const FormFields& query, const DateTime& today) {
  SearchParse parse;
  for (std::string_view room : kRooms) {
    // Only the exact value "ON" selects a room; rooms are collected in kRooms order.
    if (query.Get("room_name_" + std::string(room)) == u"ON") {
      parse.request.rooms.emplace_back(room);
    }
  }
  if (parse.request.rooms.empty()) return Fail(u"検索する部屋が指定されていません。");
  if (query.Get("date2") == u"1") {
    const auto from = DateKeyOf(query, "by", "bm", "bd");
    const auto to = DateKeyOf(query, "ay", "am", "ad");
    if (!from || !to) return Fail(u"日付の指定が正しくありません。");
    parse.request.from_key = *from;
    parse.request.to_key = *to;
  } else {
    // An absent days field means 3; a present but unreadable one is refused.
    const auto days = query.Has("days") ? SmallNumber(query.Get("days")) : std::optional<int>(3);
    if (!days || *days < 1 || *days > 31) return Fail(u"日数の指定が正しくありません。");
    // The window ends today and spans days days in all: days=3 on Jan 15 runs from Jan 13 to Jan
    // 15.
    parse.request.from_key = DateKey(AddSeconds(today, -86400LL * (*days - 1)));
    parse.request.to_key = DateKey(today);
  }
  parse.request.keywords = SplitWords(query.Get("kwd").value_or(u""));
  // Any method other than exactly "OR", including none, means every keyword must match.
  parse.request.match_all = query.Get("method").value_or(u"AND") != u"OR";
  parse.ok = true;
  return parse;
}

}  // namespace mirune::demo_bbs
