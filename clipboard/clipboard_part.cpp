// PLACEHOLDER: to be replaced by the clipboard part.
#include "clipboard/clipboard_part.h"

namespace mirune {

void ClipboardPart::Build(Gtk::Fixed&) {}

}  // namespace mirune
