#pragma once

// A city's street table from an OpenStreetMap extract. Every object with a house number is an
// address; it belongs to the city when its addr:postcode is one of the city's CAPs and its
// addr:city, where it has one, is one of the city's names. Those addresses are folded as a
// register's records are (StreetFold): addr:street split into name and designation, one row per
// street and CAP, a street over several CAPs noted with its house-number runs. House numbers
// are read strictly (names/HouseNumbers); one that cannot be read keeps its street but gives no
// number to the runs. The table carries the data's licence in a notice beside it.

#include "ImportCity.h"
#include "OsmReader.h"
#include "StreetImport.h"

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The attribution the licence asks for, as every table from OpenStreetMap carries it.
inline constexpr std::string_view OsmAttribution = "\xC2\xA9 OpenStreetMap contributors, ODbL";

struct OsmImportReport {
    OsmReadCounts Read;
    std::size_t Addresses = 0; // objects with a house number
    std::size_t NodeAddresses = 0;
    std::size_t WayAddresses = 0;
    std::size_t RelationAddresses = 0;
    std::size_t Taken = 0;                // the city's, folded into the table
    std::size_t WithoutPostcode = 0;      // no addr:postcode
    std::size_t NamedWithoutPostcode = 0; // of those, the ones whose addr:city is the city's
    std::size_t OtherPostcode = 0;        // an addr:postcode that is none of the city's CAPs
    std::size_t NamedOtherPostcode = 0;   // of those, the ones whose addr:city is the city's
    std::size_t OtherCity = 0;            // one of the city's CAPs, but another addr:city
    std::size_t WithoutStreet = 0;        // the city's, but no addr:street
    std::size_t NumbersNotRead = 0;       // the city's, house number not read: street kept
    // The first few such numbers (UTF-8), each with how often it was seen.
    std::vector<std::pair<std::string, std::size_t>> NumbersNotReadSeen;
    // The addr:city values of OtherCity (UTF-8) with their counts, the first 10,000 of them.
    std::map<std::string, std::size_t> OtherCities;
    std::size_t CapsWritten = 0; // distinct CAPs in the table

    // The addresses known to be the city's (by their CAP, or by their addr:city), and of them
    // those that carry a postcode.
    std::size_t CityAddresses() const {
        return Taken + WithoutStreet + NamedWithoutPostcode + NamedOtherPostcode;
    }
    std::size_t CityAddressesWithPostcode() const {
        return Taken + WithoutStreet + NamedOtherPostcode;
    }
    // Fewer than 1 in 10 of them carry a postcode: a table from the extract would mislead.
    bool FewPostcodes() const { return CityAddressesWithPostcode() * 10 < CityAddresses(); }
};

struct OsmImportResult {
    std::string Table;   // the table file's bytes
    std::string Notice;  // the notice that goes beside it (UTF-8, Markdown)
    ImportReport Report; // streets and rows written, characters approximated
    OsmImportReport Osm;
};

// Reads the extract named by fileName (as the notice names it) from input for the city. Throws
// ImportError for an extract that cannot be read, and for one that holds no address of the city.
OsmImportResult ImportOsm(const OsmInput& input, std::string_view fileName, const ImportCity& city);

// The report of an import, as ziplo-import-streets prints it (UTF-8, each line ended by "\n"),
// naming the files written; and the warning it prints apart, empty when there is none.
std::string OsmReportText(const OsmImportResult& result, const ImportCity& city,
                          std::string_view fileName, std::string_view tablePath,
                          std::string_view noticePath);
std::string OsmWarningText(const OsmImportResult& result, const ImportCity& city);
