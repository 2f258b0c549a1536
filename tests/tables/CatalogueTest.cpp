#include "tables/Catalogue.h"

#include <gtest/gtest.h>

namespace {
TEST(Catalogue, HasTheTwentyEightListsInChooserOrder) {
    ASSERT_TRUE(TableCatalogue(0));
    EXPECT_EQ(TableCatalogue(0)->Caption, "Tutti i CAP");
    EXPECT_EQ(TableCatalogue(0)->FileName, "localita.txt");
    EXPECT_EQ(TableCatalogue(0)->Mode, ListMode::Locality);
    for (int i = 1; i < TableCount; ++i) {
        ASSERT_TRUE(TableCatalogue(i)) << i;
        EXPECT_EQ(TableCatalogue(i)->Mode, ListMode::Street) << i;
    }
    EXPECT_EQ(TableCatalogue(1)->Caption, "Ancona");
    EXPECT_EQ(TableCatalogue(27)->Caption, "Verona");
    EXPECT_EQ(TableCatalogue(27)->FileName, "verona.txt");
}

TEST(Catalogue, NamesThatDoNotFollowTheirCaption) {
    EXPECT_EQ(TableCatalogue(10)->Caption, "La Spezia");
    EXPECT_EQ(TableCatalogue(10)->FileName, "laspezia.txt");
    EXPECT_EQ(TableCatalogue(20)->Caption, "R.Calabria");
    EXPECT_EQ(TableCatalogue(20)->FileName, "regcal.txt");
    EXPECT_EQ(TableCatalogue(26)->Caption, "Venezia-Mestre");
    EXPECT_EQ(TableCatalogue(26)->FileName, "mestre.txt");
    EXPECT_EQ(TableCatalogue(21)->FileName, "roma.txt");
}

TEST(Catalogue, NoEntryOutsideZeroToTwentySeven) {
    EXPECT_FALSE(TableCatalogue(-1));
    EXPECT_FALSE(TableCatalogue(28));
    EXPECT_FALSE(TableCatalogue(1000));
}
} // namespace
