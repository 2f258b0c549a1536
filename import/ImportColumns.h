#pragma once

// The columns of a street list the importer reads, found by their headers.

#include <cstddef>
#include <string>
#include <vector>

#include "names/HeaderColumns.h"

struct ImportColumns {
    std::size_t Designation = NoColumn;
    std::size_t Name = NoColumn;
    std::size_t Cap = NoColumn;
    std::size_t Number = NoColumn;
    std::size_t District = NoColumn;
};

// Finds them in a header row (cp1252), naming each in used (UTF-8, for the report); throws
// ImportError without a street name or a CAP column.
ImportColumns FindImportColumns(const std::vector<std::string>& header,
                                std::vector<std::string>& used);
