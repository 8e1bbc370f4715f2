// SPDX-License-Identifier: GPL-3.0-or-later
#include "watch/update_check.h"

namespace mirune {

std::u16string RoomFingerprint(std::u16string_view page) {
  std::size_t start = page.find(u'\u25CF');
  if (start == std::u16string_view::npos) start = 0;
  // substr stops at the page end: a short page gives a shorter fingerprint and an empty page an
  // empty one, which CheckRoom treats as no answer.
  return std::u16string(page.substr(start, kFingerprintLength));
}

RoomCheck CheckRoom(const std::u16string& stored, const std::u16string& fingerprint) {
  RoomCheck result;
  const std::u16string& seen = fingerprint.empty() ? stored : fingerprint;
  result.changed = stored != seen;
  result.entry = seen;
  return result;
}

}  // namespace mirune
