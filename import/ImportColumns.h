#pragma once

// The columns of a street list the importer reads, found by their headers.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "names/HeaderColumns.h"

struct ImportColumns {
    std::size_t Designation = NoColumn;
    std::size_t Name = NoColumn;
    std::size_t Cap = NoColumn;
    std::size_t Number = NoColumn;
    std::size_t District = NoColumn;
};

// What each column is for, in the order above, as the report names it.
inline constexpr std::array<std::string_view, 5> ImportColumnNames{
    "designation", "street name", "CAP", "house number", "district"};

// Finds them in a header row (cp1252), naming each in used (UTF-8, for the report); throws
// ImportError without a street name or a CAP column.
ImportColumns FindImportColumns(const std::vector<std::string>& header,
                                std::vector<std::string>& used);
