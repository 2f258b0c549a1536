// Milano's addresses placed street by street in the table the project ships, where the city
// writes surnames first and cuts words short: lists write the usual order, in full.
#include "CaseName.h"

#include "AddressCheck.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

namespace {

// Checks single Milano addresses against the project's own milano.txt, with each case giving a
// street text, the outcome it must end in and the CAP it must carry. One checker serves the cases:
// it takes its tables from a function that answers two table names, building the comuni row in
// memory and reading the street table from the source folder. TEST_P sends each street through
// that checker and compares both outcome and CAP, so a right CAP under a wrong outcome still
// fails.
struct MilanoCase {
    const char* name;
    std::string street;
    Outcome outcome;
    std::string cap;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace;
// without it a failure would print the case as raw bytes.
void PrintTo(const MilanoCase& c, std::ostream* os) {
    *os << c.name;
}

class MilanoCheckTest : public testing::TestWithParam<MilanoCase> {
protected:
    // A function-local static: the tables are loaded on the first call and the same checker
    // answers the later cases.
    static AddressChecker& Checker() {
        static AddressChecker checker([](std::string_view name) -> std::optional<std::string> {
            if (name == "comuni-cap.txt") {
                std::string caps;
                // Zones 121 to 162 behind "20" give 42 CAPs, "20121 20122 ... 20162"; a blank goes
                // before each but the first.
                for (int zone = 121; zone <= 162; ++zone) {
                    caps += (caps.empty() ? "20" : " 20") + std::to_string(zone);
                }
                return "MILANO\t" + caps + "\tMI\t015146\r\n";
            }
            if (name == "milano.txt") {
                return ReadWholeFile(std::string(ZIPLO_SOURCE_DIR) + "/data/milano.txt");
            }
            // Any other table is answered as absent, so these cases rest on the two tables above
            // alone.
            return std::nullopt;
        });
        return checker;
    }
};

TEST_P(MilanoCheckTest, PlacesTheStreet) {
    // The house number stays inside the street text and the CAP is left empty, so the checker has
    // to split off the number and find the CAP itself.
    const CheckResult got = Checker().Check({"Milano", "MI", "", GetParam().street, ""});
    EXPECT_EQ(OutcomeText(got.Result), OutcomeText(GetParam().outcome));
    // Compared for streets not found too: those must come back with 20100, which is not among the
    // 42 CAPs of the row.
    EXPECT_EQ(got.Cap, GetParam().cap);
}

// The two Alzaia Naviglio Pavese cases differ only in the house number: 10 must give 20143 and 100
// must give 20142. The StreetNotFound cases guard the other side, where a loose match on part of a
// name would hand out a wrong CAP.
INSTANTIATE_TEST_SUITE_P(
    Streets, MilanoCheckTest,
    testing::Values(
        MilanoCase{"AsTheCityWritesIt", "Corso Buenos Aires 1", Outcome::Completed, "20124"},
        MilanoCase{"SurnameLastAndAnInitialWrittenOut", "Via Giuseppe Cesare Abba 3",
                   Outcome::Completed, "20158"},
        MilanoCase{"SurnameAlone", "Via Abba 3", Outcome::Completed, "20158"},
        MilanoCase{"InitialGluedToAParticle", "Via Andrea del Sarto 2", Outcome::Completed,
                   "20129"},
        MilanoCase{"WordCutShort", "Via Antonello da Messina 5", Outcome::Completed, "20146"},
        MilanoCase{"ParticleOfASurname", "Via Luca della Robbia 4", Outcome::Completed, "20145"},
        MilanoCase{"FirstNameCutShort", "Via Giuseppe di Vittorio 6", Outcome::Completed, "20153"},
        MilanoCase{"SaintAndAParticleCutShort", "Piazza Santa Maria alla Fontana 1",
                   Outcome::Completed, "20159"},
        MilanoCase{"HouseNumberRunsOfOneCap", "Alzaia Naviglio Pavese 10", Outcome::Completed,
                   "20143"},
        MilanoCase{"HouseNumberRunsOfTheOther", "Alzaia Naviglio Pavese 100", Outcome::Completed,
                   "20142"},
        MilanoCase{"NoSuchStreet", "Via Inesistente 3", Outcome::StreetNotFound, "20100"},
        // The register cuts a word only where it shows it: elsewhere a word fits whole.
        MilanoCase{"LastWordOfAFullNameCut", "Via Leon Battista Alberti 3", Outcome::Completed,
                   "20149"},
        MilanoCase{"WordCutWithADot", "Via Giocondo Albertolli 3", Outcome::Completed, "20156"},
        MilanoCase{"InitialWithADot", "Via Alberto da Giussano 3", Outcome::Completed, "20145"},
        MilanoCase{"SurnameThatALongerOneBegins", "Via Rossini 3", Outcome::Completed, "20122"},
        MilanoCase{"SurnameThatALongerOneBeginsToo", "Via Bassini 3", Outcome::Completed, "20133"},
        MilanoCase{"WholeNameOfANearKindBeforeACut", "Via Majno 39", Outcome::Completed, "20122"},
        MilanoCase{"NearKindTheOtherWay", "Viale Forze Armate 59", Outcome::Completed, "20147"},
        MilanoCase{"HouseNumberGlued", "VIA FORZE ARMATE59", Outcome::Completed, "20147"},
        MilanoCase{"HouseNumberGluedWithALetter", "VIA MANZONI3/A", Outcome::Completed, "20121"},
        MilanoCase{"ATablesShortSurnameIsNoLongerOne", "Via Gabbani 3", Outcome::StreetNotFound,
                   "20100"},
        MilanoCase{"ATablesShortSurnameWithInitials", "Via Abbatini 2", Outcome::StreetNotFound,
                   "20100"},
        MilanoCase{"ASurnameAndNotItsBeginning", "Via Lanzara 5", Outcome::StreetNotFound, "20100"},
        MilanoCase{"ACutFirstNameAlone", "Via Carbonara 5", Outcome::StreetNotFound, "20100"},
        MilanoCase{"ACutWordAlone", "Via Messana 5", Outcome::StreetNotFound, "20100"},
        MilanoCase{"NoneOfItsWords", "Viale Marsaglia 5", Outcome::StreetNotFound, "20100"},
        MilanoCase{"AnotherKindThatIsNotNear", "Piazza Forze Armate 59", Outcome::StreetNotFound,
                   "20100"}),
    CaseName{});

} // namespace
