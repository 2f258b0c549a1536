// A locality named in an address or a column of its own, and a comune's name without its
// little words.
#include "CaseName.h"

#include "names/PlaceNames.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// The address is written as people write it, the place in capitals as a table has it.
struct MentionCase {
    const char* name;
    std::string address;
    std::string place;
    bool named;
};

void PrintTo(const MentionCase& c, std::ostream* os) {
    *os << c.name;
}

class NamesPlaceTest : public testing::TestWithParam<MentionCase> {};

TEST_P(NamesPlaceTest, FindsThePlaceOnlyWhereTheAddressNamesIt) {
    EXPECT_EQ(ziplo::NamesPlace(GetParam().address, GetParam().place), GetParam().named);
}

// The place counts only after a marker such as "Loc.", after a dash or in brackets, so "Via
// Albinia 3" is a street named after it and no mention. The name also has to end where the place
// ends: a number or a comma may follow, but "Loc. Albinia Nuova" is another place. "S." stands for
// San.
INSTANTIATE_TEST_SUITE_P(
    Addresses, NamesPlaceTest,
    testing::Values(
        MentionCase{"AfterLocAndADash", "Via Aurelia 10 - Loc. Albinia", "ALBINIA", true},
        MentionCase{"AfterLocalitaInFull", "localit\xE0 Albinia, 5", "ALBINIA", true},
        MentionCase{"AfterLocalitaWithAnApostrophe", "LOCALITA' ALBINIA", "ALBINIA", true},
        MentionCase{"AfterFrazBeforeTheStreet", "Fraz. Camucia, Via Lauretana 5", "CAMUCIA", true},
        MentionCase{"AfterFrazioneWithANumber", "Frazione Camucia 12", "CAMUCIA", true},
        MentionCase{"AfterADash", "Via Aurelia 10 - Albinia", "ALBINIA", true},
        MentionCase{"InBrackets", "Via Aurelia 10 (Albinia)", "ALBINIA", true},
        MentionCase{"InBracketsAfterAMarker", "Piazza Roma (fraz. Camucia)", "CAMUCIA", true},
        MentionCase{"SeveralWords", "Loc. San Giovanni delle Contee", "SAN GIOVANNI DELLE CONTEE",
                    true},
        MentionCase{"SaintWrittenShort", "Loc. S. Giovanni delle Contee",
                    "SAN GIOVANNI DELLE CONTEE", true},
        MentionCase{"AStreetNamedAfterIt", "Via Albinia 3", "ALBINIA", false},
        MentionCase{"NoMarker", "Albinia, Via Aurelia 10", "ALBINIA", false},
        MentionCase{"ALongerName", "Loc. Albinia Nuova", "ALBINIA", false},
        MentionCase{"OnlyTheStartOfItsName", "Loc. San Giovanni", "SAN GIOVANNI DELLE CONTEE",
                    false},
        MentionCase{"PartOfAWord", "Loc. Albiniana", "ALBINIA", false},
        MentionCase{"Empty", "", "ALBINIA", false}),
    CaseName{});

// A column of its own needs no marker, since its whole text is the place. The text must still
// match to its end, and an empty column names no place.
TEST(IsPlaceNameTest, TakesTheWholeColumnAMarkerBeforeIt) {
    EXPECT_TRUE(ziplo::IsPlaceName("Albinia", "ALBINIA"));
    EXPECT_TRUE(ziplo::IsPlaceName("Loc. Albinia", "ALBINIA"));
    EXPECT_TRUE(ziplo::IsPlaceName("S.Giovanni delle Contee", "SAN GIOVANNI DELLE CONTEE"));
    EXPECT_FALSE(ziplo::IsPlaceName("Albinia Nuova", "ALBINIA"));
    EXPECT_FALSE(ziplo::IsPlaceName("", "ALBINIA"));
}

// This key lets two spellings meet that differ only in words like "e", "ed" or "di".
TEST(BareNameKeyTest, LeavesOutTheLittleWords) {
    EXPECT_EQ(ziplo::BareNameKey("Gravedona ed Uniti"), ziplo::BareNameKey("GRAVEDONA E UNITI"));
    EXPECT_EQ(ziplo::BareNameKey("Cornale e Bastida"), ziplo::BareNameKey("CORNALE BASTIDA"));
    EXPECT_EQ(ziplo::BareNameKey("Costa Serina"), ziplo::BareNameKey("COSTA DI SERINA"));
    EXPECT_EQ(ziplo::BareNameKey("Chiusa di Pesio"), "CHIUSAPESIO");
    // Sant' is reduced to S and "dei" is dropped, which leaves S, ANGELO and LOMBARDI joined.
    EXPECT_EQ(ziplo::BareNameKey("Sant'Angelo dei Lombardi"), "SANGELOLOMBARDI");
    EXPECT_EQ(ziplo::BareNameKey("L'Aquila"), "AQUILA");
    // A name made only of little words has an empty key, so two such names would look equal.
    EXPECT_EQ(ziplo::BareNameKey("Di Della"), "");
}

} // namespace
