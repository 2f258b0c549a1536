/*
 * These tests pin the catalogue of lists by position: an index leads to a caption, file name,
 * mode, province, comune and other names, and a typed city name leads back to its index. Index 0
 * is the list of all localities and the cities follow it, so the numbers used in the later tests
 * are positions in the table below. Moving an entry means changing them together.
 */
#include "tables/Catalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {
// For index 0 the province and the comune are both empty, as that list belongs to no single city.
struct Expected {
    std::string_view caption;
    std::string_view fileName;
    std::string_view province;
    std::string_view comune;
};

// The whole catalogue in chooser order, with each city's province and comune: a misspelt
// caption, file name or province cannot go unnoticed.
constexpr Expected Lists[] = {
    {"Tutti i CAP", "localita.txt", "", ""},
    {"Ancona", "ancona.txt", "AN", "Ancona"},
    {"Bari", "bari.txt", "BA", "Bari"},
    {"Bergamo", "bergamo.txt", "BG", "Bergamo"},
    {"Bologna", "bologna.txt", "BO", "Bologna"},
    {"Brescia", "brescia.txt", "BS", "Brescia"},
    {"Cagliari", "cagliari.txt", "CA", "Cagliari"},
    {"Catania", "catania.txt", "CT", "Catania"},
    {"Firenze", "firenze.txt", "FI", "Firenze"},
    {"Genova", "genova.txt", "GE", "Genova"},
    {"La Spezia", "laspezia.txt", "SP", "La Spezia"},
    {"Livorno", "livorno.txt", "LI", "Livorno"},
    {"Messina", "messina.txt", "ME", "Messina"},
    {"Milano", "milano.txt", "MI", "Milano"},
    {"Napoli", "napoli.txt", "NA", "Napoli"},
    {"Padova", "padova.txt", "PD", "Padova"},
    {"Palermo", "palermo.txt", "PA", "Palermo"},
    {"Perugia", "perugia.txt", "PG", "Perugia"},
    {"Pescara", "pescara.txt", "PE", "Pescara"},
    {"Pisa", "pisa.txt", "PI", "Pisa"},
    {"R.Calabria", "regcal.txt", "RC", "Reggio di Calabria"},
    {"Roma", "roma.txt", "RM", "Roma"},
    {"Salerno", "salerno.txt", "SA", "Salerno"},
    {"Torino", "torino.txt", "TO", "Torino"},
    {"Trieste", "trieste.txt", "TS", "Trieste"},
    {"Venezia", "venezia.txt", "VE", "Venezia"},
    {"Venezia-Mestre", "mestre.txt", "VE", "Venezia"},
    {"Verona", "verona.txt", "VR", "Verona"},
};
// The loop below runs to TableCount and indexes Lists with the same number, so a differing size
// must stop the build before it can read past the array.
static_assert(std::size(Lists) == TableCount);

TEST(Catalogue, HasTheTwentyEightListsInChooserOrder) {
    for (int i = 0; i < TableCount; ++i) {
        const auto entry = TableCatalogue(i);
        // A missing entry ends the test here, before the lines below dereference it.
        ASSERT_TRUE(entry) << i;
        EXPECT_EQ(entry->Caption, Lists[i].caption) << i;
        EXPECT_EQ(entry->FileName, Lists[i].fileName) << i;
        EXPECT_EQ(entry->Mode, i == 0 ? ListMode::Locality : ListMode::Street) << i;
        EXPECT_EQ(entry->Province, Lists[i].province) << i;
        EXPECT_EQ(entry->Comune, Lists[i].comune) << i;
    }
}

TEST(Catalogue, CitiesKnowTheirOtherNames) {
    const auto names = [](int i) {
        // The aliases are copied out of the temporary entry, then into a vector that EXPECT_EQ can
        // compare and print.
        const auto aliases = TableCatalogue(i)->Aliases;
        return std::vector<std::string_view>(aliases.begin(), aliases.end());
    };
    EXPECT_EQ(names(20), std::vector<std::string_view>{"Reggio Calabria"});
    EXPECT_EQ(names(26), std::vector<std::string_view>{"Mestre"});
    EXPECT_TRUE(names(21).empty());
}

// Letter case is ignored, and either the caption or the file name without ".txt" will do:
// "R.Calabria" and "regcal" both give 20.
TEST(Catalogue, FindsACityByCaptionOrFileStem) {
    const std::vector<std::pair<std::string, int>> accepted{
        {"Roma", 21},           {"roma", 21},      {"ROMA", 21},       {"La Spezia", 10},
        {"laspezia", 10},       {"LA SPEZIA", 10}, {"R.Calabria", 20}, {"regcal", 20},
        {"Venezia-Mestre", 26}, {"mestre", 26},    {"Venezia", 25},    {"bologna", 4},
        {"Ancona", 1},          {"VERONA", 27}};
    for (const auto& [name, index] : accepted) {
        EXPECT_EQ(FindCatalogueCity(name), index) << name;
    }
    // The name must match whole, so "Rom" and " Roma" fail. The list at index 0 is no city, and an
    // alias such as "Reggio Calabria" is not accepted here either.
    for (const std::string name :
         {"Tutti i CAP", "localita", "Reggio Calabria", "", "roma.txt", "Rom", " Roma"}) {
        EXPECT_EQ(FindCatalogueCity(name), std::nullopt) << name;
    }
    // The first 13 characters are enough to show that the captions start at index 1, not at "Tutti
    // i CAP", and are joined by a comma and a blank.
    EXPECT_EQ(CityCaptions().substr(0, 13), "Ancona, Bari,");
}

TEST(Catalogue, NoEntryOutsideZeroToTwentySeven) {
    EXPECT_FALSE(TableCatalogue(-1));
    EXPECT_FALSE(TableCatalogue(28));
    EXPECT_FALSE(TableCatalogue(1000));
}
} // namespace
