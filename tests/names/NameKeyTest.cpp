// The one name key, and the order of names in a table.
#include "names/NameKey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

TEST(NameKeyTest, KeepsLettersAndDigitsInPlainCapitals) {
    EXPECT_EQ(NameKey("Sant'Angelo  Lodigiano"), "SANTANGELOLODIGIANO");
    EXPECT_EQ(NameKey("Forl\xEC"), "FORLI");
    EXPECT_EQ(NameKey("Castel-San Pietro"), "CASTELSANPIETRO");
    EXPECT_EQ(NameKey("2 Agosto 1980"), "2AGOSTO1980");
    EXPECT_EQ(NameKey("N. Civico"), "NCIVICO");
    EXPECT_EQ(NameKey("Citt\xE0"), "CITTA");
    // Byte 8A is an S with a caron in Windows-1252. The literal is split because the E after it
    // would be read as a hex digit.
    EXPECT_EQ(NameKey("\x8A"
                      "ENTILJ"),
              "SENTILJ");
    // The signs for times, divided by and degree lie near the accented letters but are none, so
    // nothing is left.
    EXPECT_EQ(NameKey("\xD7\xF7\xB0"), "");
}

TEST(CompareNamesTest, AccentedNamesSortBesideTheirPlainSpelling) {
    std::vector<std::string> names{
        "FORLIMPOPOLI", "FORL\xCC DEL SANNIO", "FORLI", "FORL\xCC", "FORLA", "FORL\xEC"};
    // Bytes alone would put FORL\xCC after FORLIMPOPOLI. An accent only decides between names
    // otherwise equal, and a blank sorts before a letter.
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return CompareNames(a, b) < 0; });
    EXPECT_EQ(names, (std::vector<std::string>{"FORLA", "FORLI", "FORL\xCC", "FORL\xEC",
                                               "FORL\xCC DEL SANNIO", "FORLIMPOPOLI"}));
    EXPECT_EQ(CompareNames("ROMA", "ROMA"), 0);
    EXPECT_LT(CompareNames("ROMA", "ROMAGNANO"), 0);
}

} // namespace
