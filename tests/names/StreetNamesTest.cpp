// Street names: split from a register's full name or joined from two columns, written as a
// table's "NAME (DESIGNATION)" and read back, and the short forms an address may start with.
#include "CaseName.h"

#include "names/StreetNames.h"
#include "tables/AddressText.h"
#include "tables/Catalogue.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// One full name with the two parts it must split into. The designation takes the article along, as
// in "VIA DELL'", and is empty when none is recognised.
struct NameCase {
    const char* name;
    std::string full;
    std::string streetName;
    std::string designation;
    std::string addressLine; // the first address line the program composes from the row
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.name;
}

class SplitStreetNameTest : public testing::TestWithParam<NameCase> {};

// Follows a name the whole way: it is split, written as the table's place text by PlaceText, and
// composed into address lines again. A split that loses the apostrophe or a blank therefore shows
// up in the address as well as in the parts.
TEST_P(SplitStreetNameTest, SplitsAndComposesBack) {
    const StreetName got = SplitStreetName(GetParam().full);
    EXPECT_EQ(got.Name, GetParam().streetName);
    EXPECT_EQ(got.Designation, GetParam().designation);
    const std::vector<std::string> lines =
        ComposeAddressLines(ListMode::Street, PlaceText(got), "40121", "BO");
    // An ASSERT, because lines[0] must not be read from an empty vector.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], GetParam().addressLine);
}

// An article moves to the designation only as a whole word and when a name is left after it: "VIA
// DEL" gives "DEL" and "VIA". Parentheses in the name become " - ", since the table text keeps
// parentheses for the designation. Bytes are Windows-1252: \xC0 is a capital A with grave, \x92
// the typographic apostrophe. The literal after \x92 is split because the "a" that follows is a
// hex digit and would be read into the escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitStreetNameTest,
    testing::Values(
        NameCase{"ElidedArticle", "VIA DELL'ABBADIA", "ABBADIA", "VIA DELL'", "VIA DELL'ABBADIA"},
        NameCase{"PlainDesignation", "PIAZZA MAGGIORE", "MAGGIORE", "PIAZZA", "PIAZZA MAGGIORE"},
        NameCase{"ArticleInsideTheName", "VIA NICOLO' DELL'ABATE", "NICOLO' DELL'ABATE", "VIA",
                 "VIA NICOLO' DELL'ABATE"},
        NameCase{"LongestDesignationWins", "VIALE GIOSUE' CARDUCCI", "GIOSUE' CARDUCCI", "VIALE",
                 "VIALE GIOSUE' CARDUCCI"},
        NameCase{"TruncatedArticleStaysWithTheName", "VIA DE' CARRACCI", "DE' CARRACCI", "VIA",
                 "VIA DE' CARRACCI"},
        NameCase{"Article", "VIA DELLA CA' BIANCA", "CA' BIANCA", "VIA DELLA",
                 "VIA DELLA CA' BIANCA"},
        NameCase{"ArticleAfterOtherDesignation", "MURA DI PORTA GALLIERA", "PORTA GALLIERA",
                 "MURA DI", "MURA DI PORTA GALLIERA"},
        NameCase{"NoDesignation", "LA CASTIGLIA", "LA CASTIGLIA", "", "LA CASTIGLIA"},
        NameCase{"DesignationNeedsAWholeWord", "VIADOTTO NORD", "VIADOTTO NORD", "",
                 "VIADOTTO NORD"},
        NameCase{"ArticleNeedsAWholeWord", "VIA ALDO MORO", "ALDO MORO", "VIA", "VIA ALDO MORO"},
        NameCase{"DesignationAlone", "VIA", "VIA", "", "VIA"},
        NameCase{"ArticleWithoutName", "VIA DEL", "DEL", "VIA", "VIA DEL"},
        NameCase{"Abbreviation", "P.ZZA GIOVANNI XXIII", "GIOVANNI XXIII", "PIAZZA",
                 "PIAZZA GIOVANNI XXIII"},
        NameCase{"AbbreviationWithoutSpace", "P.LE ATLETI AZZURRI D'ITALIA",
                 "ATLETI AZZURRI D'ITALIA", "PIAZZALE", "PIAZZALE ATLETI AZZURRI D'ITALIA"},
        NameCase{"ApostropheAccentBecomesTheLetter", "LOCALITA' CASTELL'ARIENTI", "CASTELL'ARIENTI",
                 "LOCALIT\xC0", "LOCALIT\xC0 CASTELL'ARIENTI"},
        NameCase{"TwoWordDesignation", "STRADA PROVINCIALE 253", "253", "STRADA PROVINCIALE",
                 "STRADA PROVINCIALE 253"},
        NameCase{"LowerCaseTypographicApostropheSpaces",
                 "  via   dell\x92"
                 "angelo  custode ",
                 "ANGELO CUSTODE", "VIA DELL'", "VIA DELL'ANGELO CUSTODE"},
        NameCase{"SpaceAfterElision", "VIA DELL' ORO", "ORO", "VIA DELL'", "VIA DELL'ORO"},
        NameCase{"AccentedLetterUpperCased", "via forl\xEC", "FORL\xCC", "VIA", "VIA FORL\xCC"},
        NameCase{"OwnParenthesesAfterTheName", "VIA ROMA (TRATTO PEDONALE)",
                 "ROMA - TRATTO PEDONALE", "VIA", "VIA ROMA - TRATTO PEDONALE"},
        NameCase{"OwnParenthesesInsideTheName", "PIAZZA (NUOVA) DEI  MARTIRI ( )",
                 "NUOVA - DEI MARTIRI", "PIAZZA", "PIAZZA NUOVA - DEI MARTIRI"},
        NameCase{"UnclosedParenthesis", "VIA DEL PORTO (NORD", "PORTO - NORD", "VIA DEL",
                 "VIA DEL PORTO - NORD"},
        NameCase{"ParenthesesWithoutDesignation", "LA CASTIGLIA (NORD)", "LA CASTIGLIA - NORD", "",
                 "LA CASTIGLIA - NORD"},
        NameCase{"ControlCharactersAreSpaces", "VIA\tDEL\r\nPRATELLO", "PRATELLO", "VIA DEL",
                 "VIA DEL PRATELLO"}),
    CaseName{});

// Beware of the order: the inputs come as designation then name, but the expected StreetName is
// initialised as name then designation. {"CORSO", "VIA DEL"} means the street CORSO with the
// designation VIA DEL.
struct JoinCase {
    const char* name;
    std::string designation;
    std::string streetName;
    StreetName expected;
};

void PrintTo(const JoinCase& c, std::ostream* os) {
    *os << c.name;
}

class JoinStreetNameTest : public testing::TestWithParam<JoinCase> {};

TEST_P(JoinStreetNameTest, Joins) {
    EXPECT_EQ(JoinStreetName(GetParam().designation, GetParam().streetName), GetParam().expected);
}

// An article at the start of the name column moves to the designation, even to one that is not
// known, such as CALLE. An empty designation makes the name be split like a full name. A blank
// name empties both parts, while a name of "()" ends up empty but keeps its designation.
INSTANTIATE_TEST_SUITE_P(
    Cases, JoinStreetNameTest,
    testing::Values(
        JoinCase{"ArticleJoinsDesignation", "VIA", "DEL CORSO", {"CORSO", "VIA DEL"}},
        JoinCase{"AbbreviationWrittenOut", "p.zza", "maggiore", {"MAGGIORE", "PIAZZA"}},
        JoinCase{"UnknownDesignationKept", "CALLE", "DEL FORNER", {"FORNER", "CALLE DEL"}},
        JoinCase{"AccentFromApostrophe",
                 "LOCALITA'",
                 "CASTEL DI LEVA",
                 {"CASTEL DI LEVA", "LOCALIT\xC0"}},
        JoinCase{"NoDesignationSplitsTheName", "", "VIALE TRASTEVERE", {"TRASTEVERE", "VIALE"}},
        JoinCase{"NoName", "VIA", " ", {"", ""}},
        JoinCase{"ParenthesesInTheName",
                 "VIA",
                 "ROMA (TRATTO PEDONALE)",
                 {"ROMA - TRATTO PEDONALE", "VIA"}},
        JoinCase{"OnlyParentheses", "VIA", "()", {"", "VIA"}}),
    CaseName{});

// Checks that PlaceText and ParsePlaceText agree, including for a name that begins with a number
// and one that contains " - ".
TEST(PlaceTextTest, WhatIsWrittenIsReadBack) {
    for (const StreetName& street :
         {StreetName{"ABBADIA", "VIA DELL'"}, StreetName{"LA CASTIGLIA", ""},
          StreetName{"ROMA - TRATTO PEDONALE", "VIA"}, StreetName{"2 AGOSTO 1980", "GALLERIA"}}) {
        const std::string place = PlaceText(street);
        const PlaceParts parts = ParsePlaceText(place);
        if (street.Designation.empty()) {
            EXPECT_EQ(parts.Name, street.Name);
        } else {
            // The parser cuts at the opening parenthesis and leaves the blank before it in the
            // name: "ABBADIA (VIA DELL')" gives "ABBADIA " and "VIA DELL'". Callers that compare
            // names have to allow for that blank.
            EXPECT_EQ(parts.Name, street.Name + " ");
        }
        EXPECT_EQ(parts.Designation, street.Designation);
    }
    // Without a closing parenthesis there is no designation, so the whole text is the name, with
    // no blank added.
    EXPECT_EQ(ParsePlaceText("CAVOUR (VIA").Name, "CAVOUR (VIA");
}

// Three sets of forms are kept apart here: those an address may start with, those split off a
// register's full name, and the codes a designation column may hold. A form added to one set must
// not leak into the others.
TEST(DesignationTest, ShortFormsOfAnAddressAndOfARegister) {
    EXPECT_EQ(AbbreviatedDesignation("V."), "VIA");
    EXPECT_EQ(AbbreviatedDesignation("PZA"), "PIAZZA");
    EXPECT_EQ(AbbreviatedDesignation("P.ZZA"), "PIAZZA");
    // The address form gives LOCALITA without an accent, whereas the list of written designations
    // checked below spells it with the accented letter.
    EXPECT_EQ(AbbreviatedDesignation("LOC."), "LOCALITA");
    // A designation already written out is not an abbreviation, so the answer is empty rather than
    // the same word.
    EXPECT_EQ(AbbreviatedDesignation("VIA"), std::nullopt);
    EXPECT_EQ(AbbreviatedDesignation("ROMA"), std::nullopt);
    // A register's full name is split only by the forms registers write.
    EXPECT_EQ(SplitStreetName("V ROSSI").Designation, "");
    EXPECT_EQ(SplitStreetName("V.LE ROSSI").Designation, "VIALE");
    // A designation column may hold a code; some codes are only codes ("PTA" in an address is
    // more likely a porta than a piazzetta).
    EXPECT_EQ(JoinStreetName("PZA", "DUOMO"), (StreetName{"DUOMO", "PIAZZA"}));
    EXPECT_EQ(JoinStreetName("PTA", "BELGIOIOSO"), (StreetName{"BELGIOIOSO", "PIAZZETTA"}));
    EXPECT_EQ(AbbreviatedDesignation("PTA"), std::nullopt);
    // The list holds designations as they are written out; a short form such as "P.ZZA" must not
    // appear in it.
    const std::vector<std::string_view> written = StreetDesignations();
    EXPECT_NE(std::find(written.begin(), written.end(), "LOCALIT\xC0"), written.end());
    EXPECT_EQ(std::find(written.begin(), written.end(), "P.ZZA"), written.end());
}

// With ArticlePlace::Name the article stays at the front of the name, because in a surname-first
// entry "DI" belongs to the surname. The last check shows the default, which moves the same "DI"
// to the designation.
TEST(StreetNamesTest, ARegisterThatWritesSurnamesFirstKeepsTheArticleInTheName) {
    EXPECT_EQ(JoinStreetName("VIA", "DI VITTORIO GIUS", ArticlePlace::Name),
              (StreetName{"DI VITTORIO GIUS", "VIA"}));
    // Keeping the article does not switch off the tidying of blanks: those after the elided
    // "DELL'" still go.
    EXPECT_EQ(JoinStreetName("VIA", "DELL'  ORTO UBERTO", ArticlePlace::Name),
              (StreetName{"DELL'ORTO UBERTO", "VIA"}));
    EXPECT_EQ(JoinStreetName("VIA", "DI VITTORIO GIUS"), (StreetName{"VITTORIO GIUS", "VIA DI"}));
}

// IsArticle takes a whole word. The truncated "DE'" and "D'" are not articles, which is why "VIA
// DE' CARRACCI" keeps "DE'" in the name, and "DELLAVALLE" merely begins like one. The empty word
// must give false.
TEST(ArticleTest, ArticlesAndWhatIsNotOne) {
    for (const char* word : {"DEL", "DELL'", "DEGLI", "DA", "DI", "ALLA"}) {
        EXPECT_TRUE(IsArticle(word)) << word;
    }
    for (const char* word : {"DE'", "D'", "DELLAVALLE", "VIA", ""}) {
        EXPECT_FALSE(IsArticle(word)) << word;
    }
}

} // namespace
