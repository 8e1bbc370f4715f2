// PLACEHOLDER: to be replaced by the settings part.
#include "settings/settings_part.h"

namespace mirune {

void SettingsPart::Build(Gtk::Fixed&) {}

}  // namespace mirune
