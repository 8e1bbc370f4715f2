// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/demo_bbs/form_fields.h"

#include <glib.h>

#include "common/cp932.h"

namespace mirune::demo_bbs {

// Not g_uri_unescape_string: a form reads "+" as a blank and keeps a broken
// escape as it stands, where GLib refuses the whole text.
std::string PercentDecode(std::string_view text) {
  // "%41+b" decodes to "A b". A '%' needs two following hex digits inside the text, so "%4" at the
  // end stays as it is. The decoded bytes stay raw, because Parse decodes values from CP932
  // afterwards.
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%' && i + 2 < text.size() && g_ascii_xdigit_value(text[i + 1]) >= 0 &&
               g_ascii_xdigit_value(text[i + 2]) >= 0) {
      out += static_cast<char>(g_ascii_xdigit_value(text[i + 1]) * 16 +
                               g_ascii_xdigit_value(text[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

// The size is checked before any splitting. Empty parts are skipped, so "a=1&&b=2" yields two
// fields. The field limit is tested before each addition, so the 65th field fails the whole parse
// under the default limit. Looping while start <= size still reads the part after the last '&'. A
// part without '=' gets an empty value.
std::optional<FormFields> FormFields::Parse(std::string_view text, std::size_t max_bytes,
                                            std::size_t max_fields) {
  if (text.size() > max_bytes) return std::nullopt;
  FormFields form;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('&', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view part = text.substr(start, end - start);
    if (!part.empty()) {
      if (form.fields_.size() >= max_fields) return std::nullopt;
      const std::size_t eq = part.find('=');
      const std::string_view name = part.substr(0, eq);
      const std::string_view value =
          eq == std::string_view::npos ? std::string_view() : part.substr(eq + 1);
      form.fields_.emplace_back(PercentDecode(name), DecodeCp932(PercentDecode(value)));
    }
    start = end + 1;
  }
  return form;
}

// Fields are searched in order, so a repeated name returns its first value.
std::optional<std::u16string> FormFields::Get(std::string_view name) const {
  for (const auto& [key, value] : fields_) {
    if (key == name) return value;
  }
  return std::nullopt;
}

// Unlike Get, every repeat of the name is counted.
std::size_t FormFields::Count(std::string_view name) const {
  std::size_t n = 0;
  for (const auto& field : fields_) n += field.first == name ? 1 : 0;
  return n;
}

}  // namespace mirune::demo_bbs
