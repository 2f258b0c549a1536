#pragma once

// The OpenStreetMap fixture (tests/import/fixtures/torino.osm) and its PBF and bzip2 forms, made
// by the build; ZIPLO_OSM_FIXTURE and ZIPLO_OSM_BUILT_FIXTURES are defined by the test program.

#include <filesystem>
#include <string>

inline std::string OsmFixture(const std::string& form = "osm") {
    if (form == "osm") {
        return ZIPLO_OSM_FIXTURE;
    }
    return (std::filesystem::path(ZIPLO_OSM_BUILT_FIXTURES) / ("torino.osm." + form)).string();
}

// The table the fixture gives Torino (cp1252, CR LF): Via Roma over two CAPs and Via Nizza with
// its sides in two, with their house-number runs; the other streets in one CAP each.
inline const std::string OsmFixtureTorinoTable = "ARSENALE (VIA DELL')\t10121\tTO\t\r\n"
                                                 "CARLO ALBERTO (VIA)\t10123\tTO\t\r\n"
                                                 "LAGRANGE (VIA)\t10123\tTO\t\r\n"
                                                 "MONTEBELLO (LARGO)\t10124\tTO\t\r\n"
                                                 "NIZZA (VIA)\t10125\tTO\tdisp. 1-3\r\n"
                                                 "NIZZA (VIA)\t10126\tTO\tpari 2-8\r\n"
                                                 "PO (VIA)\t10124\tTO\t\r\n"
                                                 "ROMA (VIA)\t10121\tTO\tdisp. 1-3; pari 2-4\r\n"
                                                 "ROMA (VIA)\t10123\tTO\tdisp. 101; pari 102\r\n"
                                                 "SAN CARLO (PIAZZA)\t10123\tTO\t\r\n"
                                                 "SANT'AGOSTINO (VIA)\t10122\tTO\t\r\n"
                                                 "VITTORIO EMANUELE II (CORSO)\t10128\tTO\t\r\n";
