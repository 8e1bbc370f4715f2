// PLACEHOLDER: to be replaced by the reading part.
#include "reading/reading_part.h"

namespace mirune {

void ReadingPart::Build(Gtk::Fixed&) {}
void ReadingPart::WB1_NavigateComplete2() {}

}  // namespace mirune
