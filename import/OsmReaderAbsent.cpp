// A build without libosmium (ZIPLO_OSM_READER off): the importer knows an extract by its name and
// says it cannot read one.
#include "OsmReader.h"

#include "StreetImport.h"

OsmReadCounts ReadOsmAddresses(const OsmInput&,
                               const std::function<void(OsmKind, const OsmAddressTags&)>&) {
    throw ImportError("this copy of ziplo-import-streets was built without its OpenStreetMap "
                      "reader; use one built with libosmium");
}
