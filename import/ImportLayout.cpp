#include "ImportLayout.h"

#include "names/NameKey.h"
#include "text/Cp1252.h"

#include <algorithm>
#include <array>
#include <span>

namespace {
// A layout and its header, as name keys: the columns read, then the others it must have too.
struct KnownLayout {
    ImportLayout Layout;
    std::string_view Designation;
    std::string_view Name;
    std::string_view Cap;
    std::string_view Number;
    std::string_view District; // read when the header has it
    std::span<const std::string_view> Others;
};

// The Comune di Milano's house numbers matched to polling stations ("Stradario e abbinamento
// dei numeri civici alle sezioni elettorali"), which gives each number's CAP.
constexpr std::string_view MilanoOthers[] = {"CODICEVIA", "BARRATO"};

constexpr KnownLayout Layouts[] = {
    {{"Comune di Milano, stradario dei civici", "Milano", "MI", "20", "20100", "Municipio"},
     "AREA",
     "DESCRIZIONEVIA",
     "CAP",
     "CIVICO",
     "MUNICIPIO",
     MilanoOthers},
};
} // namespace

const ImportLayout* FindImportLayout(const std::vector<std::string>& header, ImportColumns& columns,
                                     std::vector<std::string>& used) {
    std::vector<std::string> keys;
    for (const std::string& h : header) {
        keys.push_back(NameKey(h));
    }
    const auto find = [&keys](std::string_view key) {
        const auto at = std::find(keys.begin(), keys.end(), key);
        return at == keys.end() ? NoColumn : static_cast<std::size_t>(at - keys.begin());
    };
    for (const KnownLayout& known : Layouts) {
        const std::array<std::size_t, 4> read{find(known.Designation), find(known.Name),
                                              find(known.Cap), find(known.Number)};
        const bool whole =
            std::none_of(read.begin(), read.end(), [](std::size_t c) { return c == NoColumn; }) &&
            std::none_of(known.Others.begin(), known.Others.end(),
                         [&find](std::string_view key) { return find(key) == NoColumn; });
        if (!whole) {
            continue;
        }
        columns = {read[0], read[1], read[2], read[3], find(known.District)};
        const std::array<std::pair<const char*, std::size_t>, 5> named{
            {{"designation", columns.Designation},
             {"street name", columns.Name},
             {"CAP", columns.Cap},
             {"house number", columns.Number},
             {"district", columns.District}}};
        for (const auto& [role, column] : named) {
            if (column != NoColumn) {
                used.push_back(std::string(role) + ": " + Cp1252ToUtf8(header[column]));
            }
        }
        return &known.Layout;
    }
    return nullptr;
}
