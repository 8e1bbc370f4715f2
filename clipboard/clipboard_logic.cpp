// SPDX-License-Identifier: GPL-3.0-or-later
#include "clipboard/clipboard_logic.h"

#include "common/text_lines.h"
#include "core/app_files.h"

namespace mirune {

namespace {
constexpr std::u16string_view kListPage = kListPageName;
constexpr std::u16string_view kSlink = u"_slink";
constexpr std::size_t kThreadChars = 7;
}  // namespace

std::u16string CopyAddressOf(std::u16string_view address) {
  std::u16string a(address);
  // Found at a position greater than 1 (1-based): index 1 or more.
  std::size_t list = a.find(kListPage);
  if (list != std::u16string::npos && list > 0) a.clear();
  std::size_t k = a.find(kSlink);
  if (k != std::u16string::npos && k > 0) {
    std::u16string thread = a.substr(k + kSlink.size(), kThreadChars);
    a = a.substr(0, k) + thread + u".html";
  }
  return a;
}

std::u16string QuoteText(std::u16string_view text) {
  // Text copied on this desktop ends its lines with LF, so a lone LF ends a
  // line here too (unlike the reader's files).
  std::u16string with_end(text);
  with_end += u"\r\n";
  std::u16string q;
  std::size_t start = 0;
  while (start < with_end.size()) {
    const std::size_t end = with_end.find_first_of(u"\r\n", start);
    q += u'\r';
    q += u">>";
    q.append(with_end, start, end - start);
    const bool crlf =
        with_end[end] == u'\r' && end + 1 < with_end.size() && with_end[end + 1] == u'\n';
    start = end + (crlf ? 2 : 1);
  }
  return q;
}

}  // namespace mirune
