// PLACEHOLDER: to be replaced by the watch part.
#include "watch/watch_part.h"

namespace mirune {

void WatchPart::Build(Gtk::Fixed&) {}

}  // namespace mirune
