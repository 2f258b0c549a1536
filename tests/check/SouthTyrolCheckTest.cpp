// South Tyrol's comuni as lists write them, in the tables the project builds: both languages
// joined, German letters written out, the second half cut short by the list's field, a former
// name in one half. Each form of the cases below, and the forms of all 116 comuni of the province.
#include "CaseName.h"

#include "AddressCheck.h"
#include "ComuneIndex.h"

#include "tables/RowFields.h"
#include "tables/RowStore.h"
#include "text/Blanks.h"

#include "TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Looks up South Tyrol's comuni by name alone, at two levels. The listed cases go through the
// whole checker and compare outcome, CAP and province. The sweep reads the same two tables itself,
// pairs each comune's official and German names by ISTAT code, builds the forms a list might hold
// and asks the comune index for each one. A form passes when the index returns the very entry that
// the official name with its province gives.
std::string ProgramTable(std::string_view name) {
    return ReadWholeFile(std::string(ZIPLO_PROGRAM_DIR) + "/" + std::string(name));
}

// No province field: it is BZ for every case, and the test expects just that.
struct SouthTyrolCase {
    const char* name;
    std::string comune;
    std::string cap;
};

void PrintTo(const SouthTyrolCase& c, std::ostream* os) {
    *os << c.name;
}

class SouthTyrolCheckTest : public testing::TestWithParam<SouthTyrolCase> {
protected:
    // Built on the first call and then shared. Only the two comuni tables are served, so no street
    // table takes part.
    static AddressChecker& Checker() {
        static AddressChecker checker([](std::string_view name) -> std::optional<std::string> {
            if (name == ComuniCapTable || name == ComuniNamesTable) {
                return ProgramTable(name);
            }
            return std::nullopt;
        });
        return checker;
    }
};

TEST_P(SouthTyrolCheckTest, FindsTheComune) {
    // Neither province nor CAP is given, so the name alone must settle on one comune.
    const CheckResult got = Checker().Check({GetParam().comune, "", "", "", ""});
    EXPECT_EQ(OutcomeText(got.Result), OutcomeText(Outcome::Completed));
    EXPECT_EQ(got.Cap, GetParam().cap);
    // The query left the province empty, so BZ can only have been filled in from the comune found.
    EXPECT_EQ(got.Prov, "BZ");
}

// The two cut forms are exactly 30 characters long: "MONGUELFO-TEDISO" is 16, " * " is 3 and
// "WELSBERG-TA" is 11.
INSTANTIATE_TEST_SUITE_P(
    Forms, SouthTyrolCheckTest,
    testing::Values(SouthTyrolCase{"BothHalvesAlike", "LANA * LANA", "39011"},
                    SouthTyrolCase{"BothHalvesAlikeGais", "GAIS * GAIS", "39030"},
                    SouthTyrolCase{"BothHalvesAlikePlaus", "PLAUS * PLAUS", "39025"},
                    SouthTyrolCase{"ItalianHalfAFormerName", "SALORNO * SALURN", "39040"},
                    SouthTyrolCase{"OeForOUmlaut", "MELTINA * MOELTEN", "39010"},
                    SouthTyrolCase{"UeForUUmlaut", "LUSON * LUESEN", "39040"},
                    SouthTyrolCase{"OeAndSsForSharpS", "FUNES * VILLNOESS", "39040"},
                    SouthTyrolCase{"UeAndH", "RIO DI PUSTERIA * MUEHLBACH", "39037"},
                    SouthTyrolCase{"HalfCutShortAndTheOtherMisspelt",
                                   "MONGUELFO-TEDISO * WELSBERG-TA", "39035"},
                    SouthTyrolCase{"HalfCutShortWithOe", "FIE' ALLO SCILIAR * VOELS AM S", "39050"},
                    SouthTyrolCase{"GermanHalfAloneWrittenOut", "Moelten", "39010"},
                    SouthTyrolCase{"SlashAndSmallLetters", "Funes/Villnoess", "39040"}),
    CaseName{});

// German letters written out, as where a keyboard lacks them; an accent as an apostrophe.
std::string WrittenOut(std::string_view name) {
    std::string text;
    for (const char c : name) {
        // Where char is signed, a byte such as 0xD6 is negative and would match no label, hence
        // the cast.
        switch (static_cast<unsigned char>(c)) {
        // Capital and small letters both become capitals and the rest stays as it is, so an "ö"
        // between small letters gives mixed case, as in "MOElten".
        case 0xC4:
        case 0xE4:
            text += "AE";
            break;
        case 0xD6:
        case 0xF6:
            text += "OE";
            break;
        case 0xDC:
        case 0xFC:
            text += "UE";
            break;
        case 0xDF:
            text += "SS";
            break;
        case 0xC8:
        case 0xC9:
            text += "E'";
            break;
        default:
            text += c;
        }
    }
    return text;
}

TEST(SouthTyrolAllComuniTest, EveryFormOfEveryComuneIsFound) {
    const std::string caps = ProgramTable(ComuniCapTable);
    const std::string others = ProgramTable(ComuniNamesTable);
    const ComuneIndex index(caps, others);
    // Each comune of the province by its ISTAT code: its official name, and its German one.
    std::map<std::string, std::pair<std::string, std::string>> comuni;
    RowStore rows;
    rows.LoadFromBytes(caps);
    for (std::size_t i = 0; i < rows.Count(); ++i) {
        const RowFieldViews f = SplitRowView(rows.Row(i));
        if (TrimBlanks(f.Prov) == "BZ") {
            const std::string name(TrimBlanks(f.Place));
            // The official name stands in for the German one until the second table supplies it,
            // so a comune without such a row is tried as "X * X".
            comuni[std::string(TrimBlanks(f.Extra))] = {name, name};
        }
    }
    // Stops here if the table was not read as expected; with an empty map the loop below would
    // find nothing missed.
    ASSERT_EQ(comuni.size(), 116u);
    // The store is loaded anew; the names kept so far are strings of their own and do not depend
    // on its old rows.
    rows.LoadFromBytes(others);
    for (std::size_t i = 0; i < rows.Count(); ++i) {
        const RowFieldViews f = SplitRowView(rows.Row(i));
        // In this table the ISTAT code stands in the field called Cap, while in the first one it
        // stood in Extra.
        const auto comune = comuni.find(std::string(TrimBlanks(f.Cap)));
        // Only rows marked "lingua" count, which leaves other kinds of name out of the German
        // half.
        if (comune != comuni.end() && TrimBlanks(f.Extra) == "lingua" &&
            TrimBlanks(f.Prov) == "BZ") {
            comune->second.second = TrimBlanks(f.Place);
        }
    }
    std::string key;
    std::vector<std::string> missed;
    std::size_t forms = 0;
    for (const auto& [istat, names] : comuni) {
        const auto& [italian, german] = names;
        // The reference entry for the comparisons below. It must not be null, or a form that finds
        // nothing would equal it and pass.
        const ComuneIndex::Comune* own = index.Choose(italian, "BZ", "", key).Found;
        ASSERT_NE(own, nullptr) << italian;
        // The written-out form must stay last, since the cut to 30 characters is taken from the
        // back of this list.
        std::vector<std::string> written{italian + " * " + german,
                                         WrittenOut(italian) + " * " + WrittenOut(german)};
        // The list's field of 30 characters cuts the joined name short; so does any shorter one.
        const std::string joined = written.back();
        if (joined.size() > 30) {
            written.push_back(joined.substr(0, 30));
        }
        // Cuts run from two letters to one short of the whole: a German name of four letters adds
        // forms with its first two and first three.
        for (std::size_t cut = 2; cut < german.size(); ++cut) {
            written.push_back(italian + " * " + german.substr(0, cut));
        }
        for (const std::string& form : written) {
            ++forms;
            // Compares addresses, not names, so both lookups must go to the same index; province
            // and CAP stay empty.
            if (index.Choose(form, "", "", key).Found != own) {
                // Collected instead of asserted one by one, so a failure lists every form missed.
                missed.push_back(form);
            }
        }
    }
    EXPECT_THAT(missed, testing::IsEmpty());
    // More than 348 forms, so that an empty list of misses cannot come from having tried too few.
    EXPECT_GT(forms, 116u * 3);
}

} // namespace
