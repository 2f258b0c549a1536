// The matching rules of ziplo-check: one case per outcome, the spellings of a comune, the
// readings of a street and the house-number runs that choose between a street's CAPs.
#include "CaseName.h"
#include "CheckFixture.h"

#include "AddressCheck.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// One row of the tables below: an address as a user would type it and the three answers the
// checker must give for it. The rows are aggregates filled by position, so a new field belongs at
// the end, or each row has to be revised.
struct CheckCase {
    // Only the pointer is kept, and GoogleTest holds the rows until the tests run, so it must
    // point to a string literal or something else that lives that long.
    const char* name;
    // Its parts are strings filled by position, so two swapped ones still compile and quietly test
    // another address. Accented letters are written as single Windows-1252 bytes, such as \xEC for
    // the accented i of Forlì, which keeps the input independent of the source file's encoding.
    Address address;
    // For a place or street that is found, this depends on the CAP typed: Forlì with 47121 is Ok,
    // with no CAP Completed, and with 47100 Different.
    Outcome outcome;
    // The CAP the checker answers with, not the one typed. When a street is still needed it can be
    // a city's general CAP, as 40100 for Bologna, or empty, as for Rimini. It is also empty when
    // the comune is unknown or ambiguous.
    std::string cap;
    // The province of the comune that was found, which can differ from the one typed: Forlì
    // entered with RA still expects FC. Empty when no single comune was found.
    std::string prov;
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the same
// namespace as CheckCase. Without it a failing case would be shown as a dump of the struct's
// bytes.
void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << c.name;
}

// Gives the parameterised cases one checker in common, so a case must hold whatever cases ran
// before it, and also when a filter runs it alone.
class CheckCaseTest : public testing::TestWithParam<CheckCase> {
protected:
    static AddressChecker& Checker() {
        // Built at the first call and kept until the process ends, so cases run in one process
        // don't load the locality table again. If the constructor throws, the static stays
        // uninitialised and the next case tries again, so a broken table shows up as a failure in
        // each case that runs.
        static AddressChecker checker(FixtureSource());
        return checker;
    }
};

// Runs once for each row of the four tables below. The checks are EXPECT rather than ASSERT, so a
// wrong outcome doesn't hide a wrong CAP or province in the same row.
TEST_P(CheckCaseTest, GivesOutcomeCapAndProvince) {
    const CheckResult got = Checker().Check(GetParam().address);
    // Comparing the texts makes a failure readable, where the bare enum would print as a number.
    // It tells two outcomes apart only as long as their texts differ.
    EXPECT_EQ(OutcomeText(got.Result), OutcomeText(GetParam().outcome));
    // Compared as text, so leading zeros count: Abbasanta typed with 9071 must come back as 09071.
    EXPECT_EQ(got.Cap, GetParam().cap);
    EXPECT_EQ(got.Prov, GetParam().prov);
}

// Address fields: comune, province, CAP, street, house number.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, CheckCaseTest,
    testing::Values(
        CheckCase{"Ok", {"Forl\xEC", "FC", "47121", "", ""}, Outcome::Ok, "47121", "FC"},
        CheckCase{
            "OkWithLeadingZeroLost", {"Abbasanta", "", "9071", "", ""}, Outcome::Ok, "09071", "OR"},
        CheckCase{"Completed", {"Forl\xEC", "", "", "", ""}, Outcome::Completed, "47121", "FC"},
        CheckCase{
            "Different", {"Forl\xEC", "", "47100", "", ""}, Outcome::Different, "47121", "FC"},
        CheckCase{"SeveralCapsNoStreetTable",
                  {"Rimini", "RN", "47921", "Via Roma 1", ""},
                  Outcome::StreetNeeded,
                  "",
                  "RN"},
        CheckCase{"CatalogueCityWithoutItsTable",
                  {"Roma", "", "", "Via Cavour 12", ""},
                  Outcome::StreetNeeded,
                  "00100",
                  "RM"},
        CheckCase{"CityTableButNoStreet",
                  {"Bologna", "", "", "", ""},
                  Outcome::StreetNeeded,
                  "40100",
                  "BO"},
        CheckCase{"StreetNotPlaced",
                  {"Bologna", "", "", "Via Agucchi", ""},
                  Outcome::StreetNeeded,
                  "40100",
                  "BO"},
        CheckCase{"StreetNotFound",
                  {"Bologna", "", "", "Via Inesistente 4", ""},
                  Outcome::StreetNotFound,
                  "40100",
                  "BO"},
        CheckCase{"UnknownComune", {"Paperopoli", "", "", "", ""}, Outcome::UnknownComune, "", ""},
        CheckCase{"Ambiguous", {"Calliano", "", "", "", ""}, Outcome::Ambiguous, "", ""},
        CheckCase{"StreetPlaced",
                  {"Bologna", "BO", "40124", "Via Cavour 12", ""},
                  Outcome::Ok,
                  "40124",
                  "BO"},
        CheckCase{"StreetPlacedDifferent",
                  {"Bologna", "BO", "40121", "Via Cavour 12", ""},
                  Outcome::Different,
                  "40124",
                  "BO"}),
    CaseName{});

// Apart from the empty one, these rows type no CAP, so a spelling that is recognised shows as
// Completed or StreetNeeded. The province only chooses among homonyms: Calliano gives 38060 with
// TN, 14031 with AT, and stays Ambiguous with MI, while Forlì ignores a wrong RA. The literal
// after \x92 is split because a hex escape takes in every hex digit that follows, and the A of
// Angelo is one.
INSTANTIATE_TEST_SUITE_P(
    ComuneNames, CheckCaseTest,
    testing::Values(
        CheckCase{
            "PlainLetterForAccent", {"Forli", "", "", "", ""}, Outcome::Completed, "47121", "FC"},
        CheckCase{
            "ApostropheForAccent", {"FORLI'", "", "", "", ""}, Outcome::Completed, "47121", "FC"},
        CheckCase{"UpperAccent", {"FORL\xCC", "", "", "", ""}, Outcome::Completed, "47121", "FC"},
        CheckCase{"BlankForApostrophe",
                  {"Sant Angelo Lodigiano", "", "", "", ""},
                  Outcome::Completed,
                  "26866",
                  "LO"},
        CheckCase{"TypographicApostrophe",
                  {"Sant\x92"
                   "Angelo Lodigiano",
                   "", "", "", ""},
                  Outcome::Completed,
                  "26866",
                  "LO"},
        CheckCase{"HyphensAndRepeatedBlanks",
                  {"  castel-san  pietro   terme ", "", "", "", ""},
                  Outcome::Completed,
                  "40024",
                  "BO"},
        CheckCase{"HomonymChosenByProvince",
                  {"Calliano", "TN", "", "", ""},
                  Outcome::Completed,
                  "38060",
                  "TN"},
        CheckCase{"HomonymProvinceInLowerCase",
                  {"calliano", "at", "", "", ""},
                  Outcome::Completed,
                  "14031",
                  "AT"},
        CheckCase{"HomonymProvinceBehindTheName",
                  {"Calliano (TN)", "", "", "", ""},
                  Outcome::Completed,
                  "38060",
                  "TN"},
        CheckCase{"HomonymWithAnotherProvince",
                  {"Calliano", "MI", "", "", ""},
                  Outcome::Ambiguous,
                  "",
                  ""},
        CheckCase{"SingleComuneKeepsItsOwnProvince",
                  {"Forl\xEC", "RA", "", "", ""},
                  Outcome::Completed,
                  "47121",
                  "FC"},
        CheckCase{"ShortFormOfReggio",
                  {"Reggio Calabria", "", "", "", ""},
                  Outcome::StreetNeeded,
                  "89100",
                  "RC"},
        CheckCase{"EmptyComune", {"", "BO", "40100", "", ""}, Outcome::UnknownComune, "", ""}),
    CaseName{});

// No row types a CAP, so a street that is placed gives Completed and its CAP shows which street
// was matched. The kind counts when it is given: Via Cavour is 40124, but Piazza Cavour is not
// found and falls back to 40100. Digits may belong to the name: Galleria 2 Agosto 1980 must give
// 40121 with or without a 5 behind it. Venezia's streets are spread over two tables, so one row is
// aimed at each.
INSTANTIATE_TEST_SUITE_P(
    Streets, CheckCaseTest,
    testing::Values(CheckCase{"KindNameNumber",
                              {"Bologna", "", "", "Via Cavour 12", ""},
                              Outcome::Completed,
                              "40124",
                              "BO"},
                    CheckCase{"AbbreviationAndComma",
                              {"Bologna", "", "", "V. Cavour, 12", ""},
                              Outcome::Completed,
                              "40124",
                              "BO"},
                    CheckCase{"AbbreviationWithoutBlank",
                              {"Bologna", "", "", "v.cavour 12/a", ""},
                              Outcome::Completed,
                              "40124",
                              "BO"},
                    CheckCase{"NumberMark",
                              {"Bologna", "", "", "via Cavour n. 12", ""},
                              Outcome::Completed,
                              "40124",
                              "BO"},
                    CheckCase{"NameWithoutKind",
                              {"Bologna", "", "", "Cavour 12", ""},
                              Outcome::Completed,
                              "40124",
                              "BO"},
                    CheckCase{"ArticleInTheKind",
                              {"Bologna", "", "", "Piazza dei Fiori", ""},
                              Outcome::Completed,
                              "40125",
                              "BO"},
                    CheckCase{"AbbreviatedSquare",
                              {"Bologna", "", "", "P.zza dei Fiori 3", ""},
                              Outcome::Completed,
                              "40125",
                              "BO"},
                    CheckCase{"ElidedArticle",
                              {"Bologna", "", "", "Via dell'Abbadia 5", ""},
                              Outcome::Completed,
                              "40122",
                              "BO"},
                    CheckCase{"ArticleLeftOut",
                              {"Bologna", "", "", "Via Abbadia 5", ""},
                              Outcome::Completed,
                              "40122",
                              "BO"},
                    CheckCase{"ArticleThatStaysWithTheName",
                              {"Bologna", "", "", "Via de' Carracci 7", ""},
                              Outcome::Completed,
                              "40129",
                              "BO"},
                    CheckCase{"AccentLeftOut",
                              {"Bologna", "", "", "Via Niccolo dell'Arca 2", ""},
                              Outcome::Completed,
                              "40129",
                              "BO"},
                    CheckCase{"NumbersInTheName",
                              {"Bologna", "", "", "Galleria 2 Agosto 1980", ""},
                              Outcome::Completed,
                              "40121",
                              "BO"},
                    CheckCase{"NumbersInTheNameAndANumber",
                              {"Bologna", "", "", "Galleria 2 Agosto 1980 5", ""},
                              Outcome::Completed,
                              "40121",
                              "BO"},
                    CheckCase{"GivenNameLeftOut",
                              {"Bologna", "", "", "Via Mazzini 5", ""},
                              Outcome::Completed,
                              "40137",
                              "BO"},
                    CheckCase{"RowWithoutKind",
                              {"Bologna", "", "", "Corte Isolani 2", ""},
                              Outcome::Completed,
                              "40125",
                              "BO"},
                    CheckCase{"OtherKindIsAnotherStreet",
                              {"Bologna", "", "", "Piazza Cavour 1", ""},
                              Outcome::StreetNotFound,
                              "40100",
                              "BO"},
                    CheckCase{"VeniceStreetInMestreTable",
                              {"Venezia", "VE", "", "Via Carducci 3", ""},
                              Outcome::Completed,
                              "30171",
                              "VE"},
                    CheckCase{"VeniceStreetInVeniceTable",
                              {"Venezia", "VE", "", "Campo Rialto", ""},
                              Outcome::Completed,
                              "30125",
                              "VE"}),
    CaseName{});

// Odd and even numbers are judged apart. On Via Agucchi 127 gives 40133 and 129 gives 40131; on
// the even side 98 gives 40133 and 130 gives 40131, while 100 lies in no run, so no CAP is guessed
// and the answer is StreetNeeded with 40100. A suffix such as the /B of 130/B doesn't change the
// run, and a number in its own column wins over the 3 written behind the street.
INSTANTIATE_TEST_SUITE_P(HouseNumbers, CheckCaseTest,
                         testing::Values(CheckCase{"OddRunOfOneCap",
                                                   {"Bologna", "", "", "Via Agucchi 129", ""},
                                                   Outcome::Completed,
                                                   "40131",
                                                   "BO"},
                                         CheckCase{"OddRunOfTheOther",
                                                   {"Bologna", "", "", "Via Agucchi 127", ""},
                                                   Outcome::Completed,
                                                   "40133",
                                                   "BO"},
                                         CheckCase{"EvenRun",
                                                   {"Bologna", "", "40133", "Via Agucchi 98", ""},
                                                   Outcome::Ok,
                                                   "40133",
                                                   "BO"},
                                         CheckCase{"NumberBetweenRuns",
                                                   {"Bologna", "", "", "Via Agucchi 100", ""},
                                                   Outcome::StreetNeeded,
                                                   "40100",
                                                   "BO"},
                                         CheckCase{"NumberColumn",
                                                   {"Bologna", "", "", "Via Agucchi", "130/B"},
                                                   Outcome::Completed,
                                                   "40131",
                                                   "BO"},
                                         CheckCase{"NumberColumnBeforeTheStreets",
                                                   {"Bologna", "", "", "Via Agucchi 3", "130"},
                                                   Outcome::Completed,
                                                   "40131",
                                                   "BO"},
                                         CheckCase{"SingleNumberRun",
                                                   {"Bologna", "", "", "Via Lunga 23", ""},
                                                   Outcome::Completed,
                                                   "40142",
                                                   "BO"},
                                         CheckCase{"BeyondARunListCutShort",
                                                   {"Bologna", "", "", "Via Lunga 41", ""},
                                                   Outcome::Completed,
                                                   "40141",
                                                   "BO"},
                                         CheckCase{"SaintInTheName",
                                                   {"Bologna", "", "", "Strada San Vitale 151", ""},
                                                   Outcome::Completed,
                                                   "40127",
                                                   "BO"}),
                         CaseName{});

TEST(AddressCheckerTest, NeedsTheLocalityTable) {
    // An empty optional is how a source says it has no such table. This one refuses every name,
    // not just localita.txt, because BolognaCheckTest expects a checker to work from
    // comuni-cap.txt instead. The throw must come from the constructor, since Check is not called.
    EXPECT_THROW(AddressChecker([](std::string_view) { return std::optional<std::string>(); }),
                 CheckError);
}

TEST(AddressCheckerTest, AsksForAStreetTableOnceAndOnlyWhenNeeded) {
    // Declared before the checker, whose source holds a reference to it, so it outlives each call
    // that may count.
    int asked = 0;
    AddressChecker checker([&asked](std::string_view name) {
        // The locality table is left out of the count because the constructor itself needs it. Any
        // other name counts, even one the fixture has no table for, since the count goes up before
        // the lookup.
        if (name != "localita.txt") {
            ++asked;
        }
        return FixtureSource()(name);
    });
    // Still zero after construction: street tables must not be loaded ahead of the first address
    // that needs one.
    EXPECT_EQ(asked, 0);
    // Forlì has a single CAP, so the comune alone settles the address and no street table should
    // be opened.
    checker.Check({"Forl\xEC", "", "", "", ""});
    EXPECT_EQ(asked, 0);
    // The first Bologna street has to load the city's table, which brings the count to 1. The
    // results are ignored here; only the requests matter.
    checker.Check({"Bologna", "", "", "Via Cavour 1", ""});
    // Another house number, so this is not a repeat of the same address, yet it must be answered
    // from the table already held.
    checker.Check({"Bologna", "", "", "Via Cavour 3", ""});
    // Zero would mean the street was never looked up, and two that the table was loaded again for
    // the second address. Bologna suits an exact count because its streets are in one table,
    // unlike Venezia's.
    EXPECT_EQ(asked, 1);
}

} // namespace
