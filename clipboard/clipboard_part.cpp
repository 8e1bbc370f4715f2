// SPDX-License-Identifier: GPL-3.0-or-later
#include "clipboard/clipboard_part.h"

#include <gtkmm/label.h>

#include "clipboard/clipboard_logic.h"
#include "core/commands.h"
#include "core/layout.h"
#include "core/style_sheet.h"

namespace mirune {

namespace {

void SetUpToolButton(Gtk::Button& button, const char* name, const char* caption) {
  auto* label = Gtk::make_managed<Gtk::Label>(caption);
  label->set_wrap(true);
  label->set_wrap_mode(Pango::WrapMode::WORD_CHAR);
  label->set_justify(Gtk::Justification::CENTER);
  button.set_child(*label);
  button.set_name(name);
  button.add_css_class("mirune-clipboard-tool");  // small, on two lines
}

}  // namespace

void ClipboardPart::Build(Gtk::Fixed& fixed) {
  UseStyleSheet();
  SetUpToolButton(cmdCopyUrl, "cmdCopyUrl", "URLをクリップボードにコピー");
  SetUpToolButton(commandInyou, "commandInyou", "引用符号［>>］をクリップボードに付加");
  Place(fixed, cmdCopyUrl, 120, 7335, 1830, 450);
  Place(fixed, commandInyou, 1995, 7335, 1830, 450);
  BindCommand(ctx_.controls, cmdCopyUrl, "copy-url", [this] { cmdCopyUrl_Click(); });
  BindCommand(ctx_.controls, commandInyou, "quote", [this] { commandInyou_Click(); });
}

// Setting the text replaces whatever the clipboard held: no separate clear,
// whose "no owner" claim would race the new one and lose the text for
// other programs.
void ClipboardPart::cmdCopyUrl_Click() {
  ctx_.clipboard.SetText(CopyAddressOf(ctx_.controls.WB1->LocationURL()));
}

void ClipboardPart::commandInyou_Click() {
  // The callback holds the clipboard, not this part: a read still pending
  // when the clipboard goes is dropped by the clipboard itself.
  Clipboard& clipboard = ctx_.clipboard;
  clipboard.GetText([&clipboard](std::u16string text) { clipboard.SetText(QuoteText(text)); });
}

}  // namespace mirune
