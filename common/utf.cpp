// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/utf.h"

#include <glib.h>

#include <memory>

namespace mirune {
namespace {

// Calls `convert` on each NUL-free piece of `text` and appends a NUL between
// the pieces: GLib's conversions end at a NUL.
template <typename Out, typename In, typename Convert>
Out AroundNuls(In text, Convert convert) {
  Out out;
  out.reserve(text.size());
  std::size_t start = 0;
  for (;;) {
    const std::size_t nul = text.find(typename In::value_type{0}, start);
    const In piece = text.substr(start, nul == In::npos ? In::npos : nul - start);
    if (!piece.empty()) convert(piece, out);
    if (nul == In::npos) return out;
    out.push_back(0);
    start = nul + 1;
  }
}

}  // namespace

// g_utf16_to_utf8 refuses a lone surrogate: it becomes U+FFFD first.
std::string ToUtf8(std::u16string_view text) {
  std::u16string units(text);
  for (std::size_t i = 0; i < units.size(); ++i) {
    if (IsHighSurrogate(units[i]) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
      ++i;
    } else if (IsHighSurrogate(units[i]) || IsLowSurrogate(units[i])) {
      units[i] = 0xFFFD;
    }
  }
  return AroundNuls<std::string>(
      std::u16string_view(units), [](std::u16string_view piece, std::string& out) {
        glong written = 0;
        std::unique_ptr<gchar, decltype(&g_free)> utf8(
            g_utf16_to_utf8(reinterpret_cast<const gunichar2*>(piece.data()),
                            static_cast<glong>(piece.size()), nullptr, &written, nullptr),
            &g_free);
        if (utf8) out.append(utf8.get(), static_cast<std::size_t>(written));
      });
}

// g_utf8_to_utf16 refuses invalid text: g_utf8_make_valid first puts one
// U+FFFD for each byte that starts no character.
std::u16string FromUtf8(std::string_view text) {
  return AroundNuls<std::u16string>(text, [](std::string_view piece, std::u16string& out) {
    std::unique_ptr<gchar, decltype(&g_free)> valid(
        g_utf8_make_valid(piece.data(), static_cast<gssize>(piece.size())), &g_free);
    glong written = 0;
    std::unique_ptr<gunichar2, decltype(&g_free)> utf16(
        g_utf8_to_utf16(valid.get(), -1, nullptr, &written, nullptr), &g_free);
    if (utf16) out.append(reinterpret_cast<const char16_t*>(utf16.get()), written);
  });
}

}  // namespace mirune
