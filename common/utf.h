// UTF-16 <-> UTF-8, used only at the boundary to GTK, WebKit and file names.
#pragma once

#include <string>
#include <string_view>

namespace mirune {

std::string ToUtf8(std::u16string_view text);
// Invalid UTF-8 becomes U+FFFD.
std::u16string FromUtf8(std::string_view text);

// Short form for string literals in code: u"..." stays as is; this is for
// building UTF-16 from ASCII std::string such as file paths.
inline std::u16string Ascii16(std::string_view text) { return FromUtf8(text); }

}  // namespace mirune
