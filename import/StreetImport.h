#pragma once

// ziplo-import-streets: turns a municipal street list or house-number register (CSV) into a
// city's street table: rows "NAME (DESIGNATION)" TAB CAP TAB PROV TAB note, cp1252, CR LF,
// sorted by name.
//
// The CSV is read record by record and each field decoded on its own (text/); its header is
// matched to the columns it needs (ImportColumns); each record's street name is split into name
// and designation (names/), and the records are folded into one row per street and CAP
// (StreetFold): a street in one CAP gets its district as the note, a street spread over several
// CAPs gets, for each CAP, the odd and even house-number runs it covers. A publisher's own layout,
// known by its whole header (ImportLayout), brings its own rules: designation codes written out,
// CAPs completed with the city's prefix, the city's generic CAP left out.

#include "text/Encoding.h"

#include <cstddef>
#include <iosfwd>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class ImportError : public std::runtime_error {
public:
    explicit ImportError(const std::string& message) : std::runtime_error(message) {}
};

struct ImportReport {
    // UTF-16 when the file said so by its mark; else cp1252 where any field was read as cp1252,
    // else UTF-8. Mixed: both UTF-8 and cp1252 fields were read.
    TextEncoding Encoding = TextEncoding::Utf8;
    bool Mixed = false;
    char Separator = ';';
    std::vector<std::string> ColumnsUsed; // "street name: DENOMINAZIONE", ...
    std::string Layout;                // the publisher's layout recognised by its header, or empty
    std::string GenericCap;            // that layout's city's generic CAP, left out
    std::string CapPrefix;             // and the prefix that completes its CAPs of three digits
    std::size_t RowsRead = 0;          // records after the header
    std::size_t Streets = 0;           // distinct street names written
    std::size_t TableRows = 0;         // rows written: one per street and CAP
    std::size_t SkippedNoCap = 0;      // no CAP of five digits, nor of three or four
    std::size_t PaddedCaps = 0;        // CAPs of three or four digits given their zeros
    std::size_t SkippedNoName = 0;     // empty street name
    std::size_t SkippedShort = 0;      // too few fields for the name or the CAP
    std::size_t Approximated = 0;      // characters written in their nearest cp1252 form
    std::size_t CompletedCaps = 0;     // CAPs of three digits completed with CapPrefix
    std::size_t SkippedGenericCap = 0; // the generic CAP, which places no street
    // A layout's designation codes (UTF-8), each with the designation written for it, and the
    // codes no designation is known for, each with its rows: those are written as they stand.
    std::map<std::string, std::string> DesignationCodes;
    std::map<std::string, std::size_t> UnknownCodes;

    // "UTF-8", "cp1252", "UTF-8 and cp1252", "UTF-16LE"...
    std::string EncodingText() const;
};

struct ImportResult {
    std::string Table; // the table file's bytes
    ImportReport Report;
};

// Imports a CSV text for a city of the given province. Throws ImportError when the text is no
// such list: empty, UTF-16 without its mark or holding NUL bytes, no separator, a needed column
// missing, a record the CSV reader refuses (its line named), or no usable row; or when it is a
// publisher's layout of another city. A CAP of three or four digits gets its leading zeros back
// and is counted, unless the layout says how its city completes it.
ImportResult ImportStreets(std::string_view csvBytes, std::string_view province);

// ziplo-import-streets [--out DIR] CITY FILE.csv: the table goes to DIR, by default tablesDir.
// Reports to out, errors to err; returns the exit code (0 done, 1 the import failed, 2 wrong
// arguments).
int RunImportStreets(const std::vector<std::string>& args, const std::string& tablesDir,
                     std::ostream& out, std::ostream& err);
