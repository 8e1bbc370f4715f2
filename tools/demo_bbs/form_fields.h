// SPDX-License-Identifier: GPL-3.0-or-later
// Query strings and application/x-www-form-urlencoded bodies as the BBS
// programs receive them: percent-encoded CP932.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mirune::demo_bbs {

// "%XX" becomes the byte XX and "+" a blank; a "%" not followed by two hex
// digits stays as it is.
std::string PercentDecode(std::string_view text);

// The fields of one query or form body, in order. Names are kept as raw
// bytes (the BBS's names are ASCII); values are decoded from CP932.
class FormFields {
 public:
  // Nothing when the text is longer than `max_bytes` or holds more than
  // `max_fields` fields.
  static std::optional<FormFields> Parse(std::string_view text, std::size_t max_bytes = 65536,
                                         std::size_t max_fields = 64);

  // The first value of `name`; nothing when absent.
  std::optional<std::u16string> Get(std::string_view name) const;
  std::size_t Count(std::string_view name) const;
  bool Has(std::string_view name) const { return Count(name) > 0; }
  const std::vector<std::pair<std::string, std::u16string>>& fields() const { return fields_; }

 private:
  std::vector<std::pair<std::string, std::u16string>> fields_;
};

}  // namespace mirune::demo_bbs
