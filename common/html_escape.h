// SPDX-License-Identifier: GPL-3.0-or-later
// Text made safe inside HTML: the one escape of the reader and the demo BBS.
#pragma once

#include <string>
#include <string_view>

namespace mirune {

// & " < > become character references, everything else stays as it is:
// enough for element text and for a double-quoted attribute value.
// (Not Glib::Markup::escape_text: that also writes "'" as "&apos;" and
// control characters as references, which the pages need not.)
std::u16string EscapeHtml(std::u16string_view text);

}  // namespace mirune
