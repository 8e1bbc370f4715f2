// SPDX-License-Identifier: GPL-3.0-or-later
// The clipboard tools of the main window: "URLをクリップボードにコピー" and
// "引用符号［>>］をクリップボードに付加", in the band between the panes.
#pragma once

#include <gtkmm/button.h>
#include <gtkmm/fixed.h>

#include "core/main_state.h"

namespace mirune {

class ClipboardPart {
 public:
  explicit ClipboardPart(PartContext ctx) : ctx_(ctx) {}
  // Builds this part's controls into the main window's fixed layout.
  void Build(Gtk::Fixed& fixed);

  // Puts the main pane's address on the clipboard (see CopyAddressOf).
  void cmdCopyUrl_Click();
  // Replaces the clipboard's text by its quotation (see QuoteText). The
  // clipboard's text arrives later; the quotation is set then.
  void commandInyou_Click();

 private:
  PartContext ctx_;
  Gtk::Button cmdCopyUrl;
  Gtk::Button commandInyou;
};

}  // namespace mirune
