/*
 * Holds the fixed list of tables and answers questions about it by index or by name. Index 0 is
 * the list of localities and the cities follow from 1, so the loops over cities start at 1. Comuni
 * outside the list get a file name made from their own name instead.
 */
#include "Catalogue.h"

#include "program/Error.h"

#include "text/Cp1252.h"

#include <array>

namespace {
// Named arrays, because a span only points at its elements and the constexpr table needs them to
// last as long as the program.
constexpr std::string_view ReggioNames[] = {"Reggio Calabria"};
constexpr std::span<const std::string_view> ReggioAliases(ReggioNames);
constexpr std::string_view MestreNames[] = {"Mestre"};
constexpr std::span<const std::string_view> MestreAliases(MestreNames);

// The position of an entry is its index, so inserting or moving one renumbers those after it.
// TableCount has to change with the number of entries: one left empty would have no suffix for
// FindCatalogueCity to cut off.
constexpr std::array<TableEntry, TableCount> Entries{{
    {"Tutti i CAP", "localita.txt", ListMode::Locality, "", "", {}, ""},
    {"Ancona", "ancona.txt", ListMode::Street, "AN", "Ancona", {}, "60100"},
    {"Bari", "bari.txt", ListMode::Street, "BA", "Bari", {}, "70100"},
    {"Bergamo", "bergamo.txt", ListMode::Street, "BG", "Bergamo", {}, "24100"},
    {"Bologna", "bologna.txt", ListMode::Street, "BO", "Bologna", {}, "40100"},
    {"Brescia", "brescia.txt", ListMode::Street, "BS", "Brescia", {}, "25100"},
    {"Cagliari", "cagliari.txt", ListMode::Street, "CA", "Cagliari", {}, "09100"},
    {"Catania", "catania.txt", ListMode::Street, "CT", "Catania", {}, "95100"},
    {"Firenze", "firenze.txt", ListMode::Street, "FI", "Firenze", {}, "50100"},
    {"Genova", "genova.txt", ListMode::Street, "GE", "Genova", {}, "16100"},
    {"La Spezia", "laspezia.txt", ListMode::Street, "SP", "La Spezia", {}, "19100"},
    {"Livorno", "livorno.txt", ListMode::Street, "LI", "Livorno", {}, "57100"},
    {"Messina", "messina.txt", ListMode::Street, "ME", "Messina", {}, "98100"},
    {"Milano", "milano.txt", ListMode::Street, "MI", "Milano", {}, "20100"},
    {"Napoli", "napoli.txt", ListMode::Street, "NA", "Napoli", {}, "80100"},
    {"Padova", "padova.txt", ListMode::Street, "PD", "Padova", {}, "35100"},
    {"Palermo", "palermo.txt", ListMode::Street, "PA", "Palermo", {}, "90100"},
    {"Perugia", "perugia.txt", ListMode::Street, "PG", "Perugia", {}, "06100"},
    {"Pescara", "pescara.txt", ListMode::Street, "PE", "Pescara", {}, "65100"},
    {"Pisa", "pisa.txt", ListMode::Street, "PI", "Pisa", {}, "56100"},
    {"R.Calabria", "regcal.txt", ListMode::Street, "RC", "Reggio di Calabria", ReggioAliases,
     "89100"},
    {"Roma", "roma.txt", ListMode::Street, "RM", "Roma", {}, "00100"},
    {"Salerno", "salerno.txt", ListMode::Street, "SA", "Salerno", {}, "84100"},
    {"Torino", "torino.txt", ListMode::Street, "TO", "Torino", {}, "10100"},
    {"Trieste", "trieste.txt", ListMode::Street, "TS", "Trieste", {}, "34100"},
    {"Venezia", "venezia.txt", ListMode::Street, "VE", "Venezia", {}, "30100"},
    {"Venezia-Mestre", "mestre.txt", ListMode::Street, "VE", "Venezia", MestreAliases, "30100"},
    {"Verona", "verona.txt", ListMode::Street, "VR", "Verona", {}, "37100"},
}};
} // namespace

std::optional<TableEntry> TableCatalogue(int index) {
    // Negative values are refused before the cast, which would turn -1 into a huge index.
    if (index < 0 || index >= TableCount) {
        return std::nullopt;
    }
    return Entries[static_cast<std::size_t>(index)];
}

// Looks at captions and file stems only: "R.Calabria" and "regcal" are found, but "Reggio di
// Calabria", a Comune, and "Reggio Calabria", an alias, are not.
std::optional<int> FindCatalogueCity(std::string_view name) {
    for (int i = 1; i < TableCount; ++i) {
        const TableEntry& entry = Entries[static_cast<std::size_t>(i)];
        std::string_view stem = entry.FileName;
        // Cuts four characters without looking at them, so each city's FileName must end in
        // ".txt".
        stem.remove_suffix(std::string_view(".txt").size());
        if (EqualIgnoringCase(name, entry.Caption) || EqualIgnoringCase(name, stem)) {
            return i;
        }
    }
    return std::nullopt;
}

std::string ComuneTableFileName(std::string_view comune, std::string_view province, bool shared) {
    const auto plainLower = [](std::string_view text) {
        std::string stem;
        for (const char c : text) {
            const unsigned char u = cp1252::PlainUpperTable[static_cast<unsigned char>(c)];
            // Blanks, apostrophes and other signs are dropped, so a hyphen in the result can only
            // be the one added before the province.
            if ((u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')) {
                stem += static_cast<char>(u >= 'A' && u <= 'Z' ? u - 'A' + 'a' : u);
            }
        }
        return stem;
    };
    std::string stem = plainLower(comune);
    // A name that leaves nothing falls back on the province alone, without a hyphen: province "TO"
    // gives "to.txt".
    if (shared || stem.empty()) {
        if (!stem.empty()) {
            stem += '-';
        }
        stem += plainLower(province);
    }
    stem += ".txt";
    return stem;
}

std::string CityCaptions() {
    std::string text;
    for (int i = 1; i < TableCount; ++i) {
        // The first city has index 1, so it is the one without a comma before it.
        text.append(i == 1 ? "" : ", ").append(Entries[static_cast<std::size_t>(i)].Caption);
    }
    return text;
}

std::string RowCountText(long long count) {
    return FormatMessage("(%d voci)", count);
}
