// PLACEHOLDER: to be replaced by the listing part.
#include "listing/listing_part.h"

namespace mirune {

void ListingPart::Build(Gtk::Fixed&) {}

}  // namespace mirune
