#include "tables/Catalogue.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {
struct Expected {
    std::string_view caption;
    std::string_view fileName;
};

// The whole catalogue in chooser order: a misspelt caption or file name cannot go unnoticed.
constexpr Expected Lists[] = {
    {"Tutti i CAP", "localita.txt"},
    {"Ancona", "ancona.txt"},
    {"Bari", "bari.txt"},
    {"Bergamo", "bergamo.txt"},
    {"Bologna", "bologna.txt"},
    {"Brescia", "brescia.txt"},
    {"Cagliari", "cagliari.txt"},
    {"Catania", "catania.txt"},
    {"Firenze", "firenze.txt"},
    {"Genova", "genova.txt"},
    {"La Spezia", "laspezia.txt"},
    {"Livorno", "livorno.txt"},
    {"Messina", "messina.txt"},
    {"Milano", "milano.txt"},
    {"Napoli", "napoli.txt"},
    {"Padova", "padova.txt"},
    {"Palermo", "palermo.txt"},
    {"Perugia", "perugia.txt"},
    {"Pescara", "pescara.txt"},
    {"Pisa", "pisa.txt"},
    {"R.Calabria", "regcal.txt"},
    {"Roma", "roma.txt"},
    {"Salerno", "salerno.txt"},
    {"Torino", "torino.txt"},
    {"Trieste", "trieste.txt"},
    {"Venezia", "venezia.txt"},
    {"Venezia-Mestre", "mestre.txt"},
    {"Verona", "verona.txt"},
};
static_assert(std::size(Lists) == TableCount);

TEST(Catalogue, HasTheTwentyEightListsInChooserOrder) {
    for (int i = 0; i < TableCount; ++i) {
        const auto entry = TableCatalogue(i);
        ASSERT_TRUE(entry) << i;
        EXPECT_EQ(entry->Caption, Lists[i].caption) << i;
        EXPECT_EQ(entry->FileName, Lists[i].fileName) << i;
        EXPECT_EQ(entry->Mode, i == 0 ? ListMode::Locality : ListMode::Street) << i;
    }
}

TEST(Catalogue, NoEntryOutsideZeroToTwentySeven) {
    EXPECT_FALSE(TableCatalogue(-1));
    EXPECT_FALSE(TableCatalogue(28));
    EXPECT_FALSE(TableCatalogue(1000));
}
} // namespace
