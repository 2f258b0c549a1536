#include "Catalogue.h"

#include "Error.h"

#include <array>

namespace {
constexpr std::array<TableEntry, TableCount> Entries{{
    {"Tutti i CAP", "localita.txt", ListMode::Locality},
    {"Ancona", "ancona.txt", ListMode::Street},
    {"Bari", "bari.txt", ListMode::Street},
    {"Bergamo", "bergamo.txt", ListMode::Street},
    {"Bologna", "bologna.txt", ListMode::Street},
    {"Brescia", "brescia.txt", ListMode::Street},
    {"Cagliari", "cagliari.txt", ListMode::Street},
    {"Catania", "catania.txt", ListMode::Street},
    {"Firenze", "firenze.txt", ListMode::Street},
    {"Genova", "genova.txt", ListMode::Street},
    {"La Spezia", "laspezia.txt", ListMode::Street},
    {"Livorno", "livorno.txt", ListMode::Street},
    {"Messina", "messina.txt", ListMode::Street},
    {"Milano", "milano.txt", ListMode::Street},
    {"Napoli", "napoli.txt", ListMode::Street},
    {"Padova", "padova.txt", ListMode::Street},
    {"Palermo", "palermo.txt", ListMode::Street},
    {"Perugia", "perugia.txt", ListMode::Street},
    {"Pescara", "pescara.txt", ListMode::Street},
    {"Pisa", "pisa.txt", ListMode::Street},
    {"R.Calabria", "regcal.txt", ListMode::Street},
    {"Roma", "roma.txt", ListMode::Street},
    {"Salerno", "salerno.txt", ListMode::Street},
    {"Torino", "torino.txt", ListMode::Street},
    {"Trieste", "trieste.txt", ListMode::Street},
    {"Venezia", "venezia.txt", ListMode::Street},
    {"Venezia-Mestre", "mestre.txt", ListMode::Street},
    {"Verona", "verona.txt", ListMode::Street},
}};
} // namespace

std::optional<TableEntry> TableCatalogue(int index) {
    if (index < 0 || index >= TableCount) {
        return std::nullopt;
    }
    return Entries[static_cast<std::size_t>(index)];
}

std::string RowCountText(long long count) {
    return FormatMessage("(%d voci)", count);
}
