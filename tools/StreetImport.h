#pragma once

// Turns a municipal street list or house-number register (CSV) into a city's street table:
// rows "NAME (DESIGNATION)" TAB CAP TAB PROV TAB note, cp1252, CR LF, sorted by name.
//
// The CSV is decoded (UTF-8, cp1252 or UTF-16 with its mark), split into records, its header
// matched to the columns it needs, each record's street name split into name and designation,
// and the records folded into one row per street and CAP. A street in one CAP gets its district as
// the note; a street spread over several CAPs gets, for each CAP, the odd and even house-number
// runs it covers.

#include "Cp1252Text.h"

#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class ImportError : public std::runtime_error {
public:
    explicit ImportError(const std::string& message) : std::runtime_error(message) {}
};

// The catalogue index (1 to 27) of a city given by its caption or its file's stem, letter case
// ignored ("Roma", "roma", "La Spezia", "laspezia", "R.Calabria", "regcal", "mestre").
std::optional<int> FindCity(std::string_view name);

// The province code of a city by its catalogue index ("BO" for Bologna), empty for others.
std::string_view CityProvince(int index);

struct StreetName {
    std::string Name;
    std::string Designation; // empty when none was recognised

    bool operator==(const StreetName&) const = default;
};

// Splits a cp1252 street name, designation first, into its name and designation: upper case,
// spaces tidied, typographic apostrophes made plain, abbreviations written out, the name's own
// parentheses made a dash. "VIA DELL'ABBADIA" gives ABBADIA and VIA DELL'; "P.ZZA MAGGIORE"
// gives MAGGIORE and PIAZZA; "VIA ROMA (TRATTO PEDONALE)" gives ROMA - TRATTO PEDONALE and VIA.
StreetName SplitStreetName(std::string_view fullName);

// Every designation the importer writes, once each, as it writes it (cp1252).
std::vector<std::string_view> StreetDesignations();

// The same for separate designation and name columns; a leading article of the name joins
// the designation (VIA and DEL CORSO give CORSO and VIA DEL).
StreetName JoinStreetName(std::string_view designation, std::string_view name);

// The row's first field: "NAME (DESIGNATION)", or NAME alone.
std::string PlaceText(const StreetName& street);

// The note for one CAP of a street spread over several: the odd and even house-number runs
// it covers, given all of the street's house numbers with their CAPs. A run ends where a
// number of the same parity belongs to another CAP. "disp. 1-35, 41; pari 2-40".
std::string HouseNumberNote(const std::vector<std::pair<int, std::string>>& numbers,
                            std::string_view cap);

struct ImportReport {
    TextEncoding Encoding = TextEncoding::Cp1252;
    bool Utf8 = false; // Encoding is UTF-8
    char Separator = ';';
    std::vector<std::string> ColumnsUsed; // "street name: DENOMINAZIONE", ...
    std::size_t RowsRead = 0;             // records after the header
    std::size_t Streets = 0;              // distinct street names written
    std::size_t TableRows = 0;            // rows written: one per street and CAP
    std::size_t SkippedNoCap = 0;         // no CAP of five digits, nor of three or four
    std::size_t PaddedCaps = 0;           // CAPs of three or four digits given their zeros
    std::size_t SkippedNoName = 0;        // empty street name
    std::size_t SkippedShort = 0;         // too few fields for the name or the CAP
    std::size_t Approximated = 0;         // characters written in their nearest cp1252 form
};

struct ImportResult {
    std::string Table; // the table file's bytes
    ImportReport Report;
};

// Imports a CSV text for a city of the given province. Throws ImportError when the text is
// no such list: empty, UTF-16 without its mark, no separator, a needed column missing, or no
// usable row. A CAP of three or four digits gets its leading zeros back and is counted.
ImportResult ImportStreets(std::string_view csvBytes, std::string_view province);

// Writes the file through a new file beside it that then replaces it, so the old file stays
// whole when anything fails. Throws ImportError.
void ReplaceFile(const std::filesystem::path& path, std::string_view bytes);

// ziplo-import-streets [--out DIR] CITY FILE.csv: the table goes to DIR, by default the
// program's directory. Reports to out, errors to err; returns the exit code (0 done, 1 the
// import failed, 2 wrong arguments).
int RunImportStreets(const std::vector<std::string>& args, const std::filesystem::path& programDir,
                     std::ostream& out, std::ostream& err);
