#pragma once

#include "Catalogue.h"

#include <string>
#include <string_view>
#include <vector>

// The address lines the copy button puts on the clipboard, without line ends: one line
// "CAP PLACE PROV" for a locality, two lines "DESIGNATION NAME" and "CAP PROV" for a street
// written as "NAME (DESIGNATION)". A street entry without a usable designation keeps L0 as
// its first line. A locality inside a comune, which the table names with its comune in
// brackets ("CAMIGLIATELLO SILANO (SPEZZANO DELLA SILA)"), is written without it: an address
// names the place where the addressee lives, and the CAP and province already tell the rest.
std::vector<std::string> ComposeAddressLines(ListMode mode, std::string_view l0,
                                             std::string_view l1, std::string_view l2);
