// SPDX-License-Identifier: GPL-3.0-or-later
// The last-access value: a tagged value holding nothing yet, a text, or a
// date-time. Read from the settings file it is a text; the main window's
// closing makes it a date-time.
#pragma once

#include <string>

#include "common/datetime.h"

namespace mirune {

class LastAccess {
 public:
  enum class Kind { kEmpty, kText, kDateTime };

  LastAccess() = default;
  static LastAccess FromText(std::u16string text) {
    LastAccess v;
    v.kind_ = Kind::kText;
    v.text_ = std::move(text);
    return v;
  }
  static LastAccess FromDateTime(const DateTime& dt) {
    LastAccess v;
    v.kind_ = Kind::kDateTime;
    v.dt_ = dt;
    return v;
  }

  Kind kind() const { return kind_; }
  // The value as text: a date-time in its text form, a text as it is,
  // nothing as the empty text.
  std::u16string ToText() const {
    switch (kind_) {
      case Kind::kText:
        return text_;
      case Kind::kDateTime:
        return FormatDateTime(dt_);
      case Kind::kEmpty:
        break;
    }
    return {};
  }
  bool operator==(const LastAccess& o) const {
    return kind_ == o.kind_ && text_ == o.text_ && (kind_ != Kind::kDateTime || dt_ == o.dt_);
  }

 private:
  Kind kind_ = Kind::kEmpty;
  std::u16string text_;
  DateTime dt_;
};

}  // namespace mirune
