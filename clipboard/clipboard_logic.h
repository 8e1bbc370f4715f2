// SPDX-License-Identifier: GPL-3.0-or-later
// The two clipboard tools as text transforms.
#pragma once

#include <string>
#include <string_view>

namespace mirune {

// The address that "URLをクリップボードにコピー" puts on the clipboard for the
// main pane's address: the generated list page (its address holds "wb1.htm"
// after the first character) gives the empty text; an address holding
// "_slink" after the first character keeps what stands before it, then the
// (at most) seven characters right after it, then ".html".
std::u16string CopyAddressOf(std::u16string_view address);

// The quotation that "引用符号［>>］をクリップボードに付加" makes of the
// clipboard's text: the text with a final CR LF added is cut into lines (CR
// LF, a lone CR or a lone LF ends a line), and each line becomes CR ">>"
// line. So the result begins with CR, and a text ending in a
// line break gives a last line holding only ">>".
std::u16string QuoteText(std::u16string_view text);

}  // namespace mirune
