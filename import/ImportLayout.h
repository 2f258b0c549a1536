#pragma once

// Street lists the importer knows by their whole header: a publisher's own layout, with what its
// data means beyond what the header's words tell. Such a list's designation column holds codes
// (PZA, VLE), each written out or reported when unknown, and its names stay as the publisher
// writes them: surname first, where a leading DI or DELLA is part of the name
// ("DI VITTORIO GIUS").

#include "ImportColumns.h"

#include <string>
#include <string_view>
#include <vector>

struct ImportLayout {
    std::string_view Name;     // as the report names it
    std::string_view City;     // the city whose list it is, as the chooser names it
    std::string_view Province; // that city's province
    // Its CAPs are given by their last three digits: the city's own prefix completes them.
    std::string_view CapPrefix;
    // The city's generic CAP, which places no street: its rows are left out.
    std::string_view GenericCap;
    // A district given by its number is written after this word ("Municipio 4").
    std::string_view DistrictWord;
};

// The layout whose columns the header row (cp1252) holds, with its columns, each named in used
// (UTF-8, for the report); nullptr for a header of no known layout, used left as it was.
const ImportLayout* FindImportLayout(const std::vector<std::string>& header, ImportColumns& columns,
                                     std::vector<std::string>& used);
