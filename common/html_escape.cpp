// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/html_escape.h"

namespace mirune {

std::u16string EscapeHtml(std::u16string_view text) {
  std::u16string out;
  // Reserves only the input's length; each escaped character grows the text further, e.g. "a<b"
  // becomes "a&lt;b", six units from three.
  out.reserve(text.size());
  for (char16_t c : text) {
    switch (c) {
      case u'&':
        out += u"&amp;";
        break;
      case u'"':
        out += u"&quot;";
        break;
      case u'<':
        out += u"&lt;";
        break;
      case u'>':
        out += u"&gt;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace mirune
