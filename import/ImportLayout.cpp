#include "ImportLayout.h"

#include "tables/Catalogue.h"

#include <algorithm>
#include <array>
#include <span>

namespace {
// A layout and its header, as name keys: the columns read, in the order of ImportColumnNames
// (the district's read when the header has it), then the others it must have too.
struct KnownLayout {
    std::string_view Name;
    std::string_view City;
    std::string_view DistrictWord;
    std::array<std::string_view, ImportColumnNames.size()> Keys;
    std::span<const std::string_view> Others;
};

// The Comune di Milano's house numbers matched to polling stations ("Stradario e abbinamento
// dei numeri civici alle sezioni elettorali"), which gives each number's CAP.
constexpr std::string_view MilanoOthers[] = {"CODICEVIA", "BARRATO"};

constexpr KnownLayout Known[] = {
    {"Comune di Milano, stradario dei civici",
     "Milano",
     "Municipio",
     {"AREA", "DESCRIZIONEVIA", "CAP", "CIVICO", "MUNICIPIO"},
     MilanoOthers},
};

// Each layout with its city's province and generic CAP, as the catalogue gives them.
const std::array<ImportLayout, std::size(Known)>& Layouts() {
    static const std::array<ImportLayout, std::size(Known)> layouts = [] {
        std::array<ImportLayout, std::size(Known)> made;
        for (std::size_t i = 0; i < made.size(); ++i) {
            const TableEntry city = *TableCatalogue(*FindCatalogueCity(Known[i].City));
            made[i] = {Known[i].Name,   Known[i].City,
                       city.Province,   city.GenericCap.substr(0, 2),
                       city.GenericCap, Known[i].DistrictWord};
        }
        return made;
    }();
    return layouts;
}
} // namespace

const ImportLayout* FindImportLayout(const std::vector<std::string>& header, ImportColumns& columns,
                                     std::vector<std::string>& used) {
    for (std::size_t i = 0; i < std::size(Known); ++i) {
        const KnownLayout& known = Known[i];
        std::array<ColumnRole, ImportColumnNames.size()> roles;
        for (std::size_t r = 0; r < roles.size(); ++r) {
            roles[r] = {ImportColumnNames[r], std::span(&known.Keys[r], 1)};
        }
        std::vector<ColumnRole> others;
        for (const std::string_view& key : known.Others) {
            others.push_back({key, std::span(&key, 1)});
        }
        const std::vector<std::size_t> found = FindColumns(header, roles);
        const std::vector<std::size_t> present = FindColumns(header, others);
        // Every column but the district's, and every other column of the layout.
        if (std::any_of(found.begin(), found.end() - 1,
                        [](std::size_t c) { return c == NoColumn; }) ||
            std::any_of(present.begin(), present.end(),
                        [](std::size_t c) { return c == NoColumn; })) {
            continue;
        }
        columns = {found[0], found[1], found[2], found[3], found[4]};
        AddColumnsUsed(header, roles, found, used);
        return &Layouts()[i];
    }
    return nullptr;
}
