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
  std::u16string with_end(text);
  with_end += u"\r\n";
  std::u16string q;
  for (const std::u16string& line : SplitLines(with_end)) {
    q += u'\r';
    q += u">>";
    q += line;
  }
  return q;
}

}  // namespace mirune
