#include "Catalogue.h"

#include "Error.h"

#include "text/Cp1252.h"

#include <array>

namespace {
constexpr std::string_view ReggioNames[] = {"Reggio Calabria"};
constexpr std::span<const std::string_view> ReggioAliases(ReggioNames);
constexpr std::string_view MestreNames[] = {"Mestre"};
constexpr std::span<const std::string_view> MestreAliases(MestreNames);

constexpr std::array<TableEntry, TableCount> Entries{{
    {"Tutti i CAP", "localita.txt", ListMode::Locality, "", "", {}},
    {"Ancona", "ancona.txt", ListMode::Street, "AN", "Ancona", {}},
    {"Bari", "bari.txt", ListMode::Street, "BA", "Bari", {}},
    {"Bergamo", "bergamo.txt", ListMode::Street, "BG", "Bergamo", {}},
    {"Bologna", "bologna.txt", ListMode::Street, "BO", "Bologna", {}},
    {"Brescia", "brescia.txt", ListMode::Street, "BS", "Brescia", {}},
    {"Cagliari", "cagliari.txt", ListMode::Street, "CA", "Cagliari", {}},
    {"Catania", "catania.txt", ListMode::Street, "CT", "Catania", {}},
    {"Firenze", "firenze.txt", ListMode::Street, "FI", "Firenze", {}},
    {"Genova", "genova.txt", ListMode::Street, "GE", "Genova", {}},
    {"La Spezia", "laspezia.txt", ListMode::Street, "SP", "La Spezia", {}},
    {"Livorno", "livorno.txt", ListMode::Street, "LI", "Livorno", {}},
    {"Messina", "messina.txt", ListMode::Street, "ME", "Messina", {}},
    {"Milano", "milano.txt", ListMode::Street, "MI", "Milano", {}},
    {"Napoli", "napoli.txt", ListMode::Street, "NA", "Napoli", {}},
    {"Padova", "padova.txt", ListMode::Street, "PD", "Padova", {}},
    {"Palermo", "palermo.txt", ListMode::Street, "PA", "Palermo", {}},
    {"Perugia", "perugia.txt", ListMode::Street, "PG", "Perugia", {}},
    {"Pescara", "pescara.txt", ListMode::Street, "PE", "Pescara", {}},
    {"Pisa", "pisa.txt", ListMode::Street, "PI", "Pisa", {}},
    {"R.Calabria", "regcal.txt", ListMode::Street, "RC", "Reggio di Calabria", ReggioAliases},
    {"Roma", "roma.txt", ListMode::Street, "RM", "Roma", {}},
    {"Salerno", "salerno.txt", ListMode::Street, "SA", "Salerno", {}},
    {"Torino", "torino.txt", ListMode::Street, "TO", "Torino", {}},
    {"Trieste", "trieste.txt", ListMode::Street, "TS", "Trieste", {}},
    {"Venezia", "venezia.txt", ListMode::Street, "VE", "Venezia", {}},
    {"Venezia-Mestre", "mestre.txt", ListMode::Street, "VE", "Venezia", MestreAliases},
    {"Verona", "verona.txt", ListMode::Street, "VR", "Verona", {}},
}};
} // namespace

std::optional<TableEntry> TableCatalogue(int index) {
    if (index < 0 || index >= TableCount) {
        return std::nullopt;
    }
    return Entries[static_cast<std::size_t>(index)];
}

std::optional<int> FindCatalogueCity(std::string_view name) {
    for (int i = 1; i < TableCount; ++i) {
        const TableEntry& entry = Entries[static_cast<std::size_t>(i)];
        std::string_view stem = entry.FileName;
        stem.remove_suffix(std::string_view(".txt").size());
        if (EqualIgnoringCase(name, entry.Caption) || EqualIgnoringCase(name, stem)) {
            return i;
        }
    }
    return std::nullopt;
}

std::string CityCaptions() {
    std::string text;
    for (int i = 1; i < TableCount; ++i) {
        text.append(i == 1 ? "" : ", ").append(Entries[static_cast<std::size_t>(i)].Caption);
    }
    return text;
}

std::string RowCountText(long long count) {
    return FormatMessage("(%d voci)", count);
}
