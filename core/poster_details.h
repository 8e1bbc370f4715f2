// SPDX-License-Identifier: GPL-3.0-or-later
// The poster details a reply is sent with: name, deletion password, mail
// address and home-page address, and the texts that stand for details
// nobody has set yet.
#pragma once

#include <string>

namespace mirune {

// What stands in a field while no settings could be read.
inline constexpr char16_t kPlaceholderHandle[] = u"変更してください";
inline constexpr char16_t kPlaceholderPass[] = u"未記入";
inline constexpr char16_t kPlaceholderMail[] = u"メールアドレス";
inline constexpr char16_t kPlaceholderHomepage[] = u"任意です";

struct PosterFields {
  std::u16string handle;    // poster name
  std::u16string pass;      // deletion password
  std::u16string mail;      // mail address
  std::u16string homepage;  // home-page address

  bool operator==(const PosterFields& o) const {
    return handle == o.handle && pass == o.pass && mail == o.mail && homepage == o.homepage;
  }
  bool operator!=(const PosterFields& o) const { return !(*this == o); }
};

// Every field holding its placeholder.
inline PosterFields PlaceholderFields() {
  return {kPlaceholderHandle, kPlaceholderPass, kPlaceholderMail, kPlaceholderHomepage};
}

}  // namespace mirune
