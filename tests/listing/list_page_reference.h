// SPDX-License-Identifier: GPL-3.0-or-later
// The list page rewrite as plain loops: each loop searches the whole page
// from its first character again after every edit and rebuilds the page
// around the edit. Quadratic, and the measure of what the linear rewrite
// must produce. Also a generator of search answers shaped like the BBS's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace mirune::reference {

// 1-based position of the first `what` in `text`, 0 when absent.
inline std::size_t InStr(const std::u16string& text, std::u16string_view what) {
  const std::size_t p = text.find(what);
  return p == std::u16string::npos ? 0 : p + 1;
}

// Characters from 1-based `start1` to the end; empty past the end.
inline std::u16string MidFrom(const std::u16string& text, std::size_t start1) {
  return start1 > text.size() ? std::u16string() : text.substr(start1 - 1);
}

inline std::u16string CutHeader(const std::u16string& page) {
  const std::size_t e = InStr(page, u"防熱");
  return u"<html>" + MidFrom(page, e + 246);
}

// As long as `page` holds `pattern`: page = Left(page, p - 1) + replacement +
// Mid(page, p + len(pattern) + extra). nullopt when more than `max_edits`
// edits are made (the loop would not end).
inline std::optional<std::u16string> Repeat(
    std::u16string page, std::u16string_view pattern, std::u16string_view replacement,
    std::size_t extra, std::size_t max_edits = std::numeric_limits<std::size_t>::max()) {
  std::size_t edits = 0;
  for (std::size_t p = InStr(page, pattern); p != 0; p = InStr(page, pattern)) {
    if (++edits > max_edits) return std::nullopt;
    page = page.substr(0, p - 1) + std::u16string(replacement) +
           MidFrom(page, p + pattern.size() + extra);
  }
  return page;
}

inline std::u16string RewriteListPage(const std::u16string& page, std::u16string_view base) {
  std::u16string text = CutHeader(page);
  text = *Repeat(text, u"../", base, 0);
  text = *Repeat(text, u"<small>", u"", 0);
  return *Repeat(text, u"target=", u"", 8);
}

// A search answer of at least `min_chars` characters: a header holding
// "防熱", then one table row per post with a relative link, small print and
// a link target, as the BBS writes them.
inline std::u16string GenerateSearchAnswer(std::size_t min_chars, std::uint32_t seed = 1) {
  std::mt19937 rng(seed);
  std::u16string page =
      u"<html><head><title>検索結果</title></head><body bgcolor=\"#ffffff\">\r\n"
      u"<table><tr><td><a href=\"../index.html\" target=\"_blank\">掲示板トップ</a></td>"
      u"<td>防熱シートの下から今日もこんにちは</td></tr></table>\r\n"
      u"<p>この検索結果は指定した期間に書き込まれたスレッドの一覧です。"
      u"スレッドの題名をクリックすると、そのスレッドが開きます。</p>\r\n"
      u"<table border=\"1\" cellpadding=\"2\">\r\n";
  const char16_t* rooms[] = {u"hikoshima", u"mono", u"ube", u"hofu"};
  const char16_t* titles[] = {u"彦島の朝市について", u"関門トンネルの歩き方", u"ふぐの季節です",
                              u"駅前の再開発", u"①番線の発車メロディ"};
  for (int row = 0; page.size() < min_chars; ++row) {
    const std::u16string room = rooms[rng() % 4];
    const std::u16string num = std::u16string(u"00") + static_cast<char16_t>(u'1' + rng() % 9) +
                               static_cast<char16_t>(u'0' + row % 10) +
                               static_cast<char16_t>(u'0' + (row / 10) % 10) +
                               static_cast<char16_t>(u'0' + (row / 100) % 10);
    page += u"<tr><td><small>●</small><a href=\"../" + room + u"/bbs/" + num +
            u".html\" target=\"_blank\">" + titles[rng() % 5] + u"</a></td><td><small>(" +
            static_cast<char16_t>(u'1' + rng() % 9) +
            u")</small></td><td><small>2001/01/15</small></td>"
            u"<td><a href=\"../program/mail.php3?to=" +
            num +
            u"\" target=\"_top\">メール</a>"
            u"</td></tr>\r\n";
  }
  page += u"</table></body></html>\r\n";
  return page;
}

}  // namespace mirune::reference
