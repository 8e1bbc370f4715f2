// PLACEHOLDER: to be replaced by the radio part.
#include "radio/radio_part.h"

namespace mirune {

void RadioPart::Build(Gtk::Fixed&) {}

}  // namespace mirune
