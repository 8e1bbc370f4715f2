#include "clipboard/clipboard_part.h"

#include <gtkmm/cssprovider.h>
#include <gtkmm/label.h>
#include <gtkmm/stylecontext.h>

#include "clipboard/clipboard_logic.h"
#include "core/commands.h"
#include "core/layout.h"

namespace mirune {

namespace {

// The captions are long for the narrow band: a small font on two lines.
constexpr char kCss[] =
    "button.mirune-clipboard-tool { padding: 0 2px; min-height: 0; }"
    "button.mirune-clipboard-tool label { font-size: 10px; line-height: 0.9; }";

void InstallStyle() {
  auto css = Gtk::CssProvider::create();
  css->load_from_data(kCss);
  Gtk::StyleContext::add_provider_for_display(Gdk::Display::get_default(), css,
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

void SetUpToolButton(Gtk::Button& button, const char* name, const char* caption) {
  auto* label = Gtk::make_managed<Gtk::Label>(caption);
  label->set_wrap(true);
  label->set_wrap_mode(Pango::WrapMode::WORD_CHAR);
  label->set_justify(Gtk::Justification::CENTER);
  button.set_child(*label);
  button.set_name(name);
  button.add_css_class("mirune-clipboard-tool");
}

}  // namespace

void ClipboardPart::Build(Gtk::Fixed& fixed) {
  InstallStyle();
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
