// The ways lists write a comune's name in two languages: the halves around a mark, and German
// letters written out.
#include "CaseName.h"

#include "names/ComuneNames.h"
#include "names/NameKey.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>

namespace {

using Halves = std::optional<std::pair<std::string_view, std::string_view>>;

// The expected halves are views of string literals, which outlive the test, so a case can be
// copied freely. No halves at all means that the text is one name and not a pair.
struct HalvesCase {
    const char* name;
    std::string text;
    Halves halves;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of its
// struct. Without it a failure would show a case as raw bytes.
void PrintTo(const HalvesCase& c, std::ostream* os) {
    *os << c.name;
}

class NameHalvesTest : public testing::TestWithParam<HalvesCase> {};

TEST_P(NameHalvesTest, SplitsAtTheMarkBetweenTheLanguages) {
    EXPECT_EQ(NameHalves(GetParam().text), GetParam().halves);
}

// A star or a slash splits with or without blanks, a hyphen only between blanks, since names hold
// hyphens themselves: "MONGUELFO-TEDISO * WELSBERG-TA" splits at the star alone. A mark with
// nothing after it gives no halves, not an empty second one.
INSTANTIATE_TEST_SUITE_P(
    Names, NameHalvesTest,
    testing::Values(HalvesCase{"Star", "LANA * LANA", Halves{{"LANA", "LANA"}}},
                    HalvesCase{"StarWithoutBlanks", "MERANO*MERAN", Halves{{"MERANO", "MERAN"}}},
                    HalvesCase{"Slash", "Merano/Meran", Halves{{"Merano", "Meran"}}},
                    HalvesCase{"HyphenBetweenBlanks", "Bolzano - Bozen",
                               Halves{{"Bolzano", "Bozen"}}},
                    HalvesCase{"HyphenInsideAName", "MONGUELFO-TESIDO", std::nullopt},
                    HalvesCase{"HyphensInsideBothHalves", "MONGUELFO-TEDISO * WELSBERG-TA",
                               Halves{{"MONGUELFO-TEDISO", "WELSBERG-TA"}}},
                    HalvesCase{"NothingAfterTheMark", "FIE' ALLO SCILIAR *", std::nullopt},
                    HalvesCase{"OneName", "Lana", std::nullopt}),
    CaseName{});

struct FoldCase {
    const char* name;
    std::string written;
    std::string official;
};

void PrintTo(const FoldCase& c, std::ostream* os) {
    *os << c.name;
}

class WrittenOutLettersTest : public testing::TestWithParam<FoldCase> {};

// Both sides are folded, after NameKey and in place. The test asks only that the two spellings
// meet, not what the folded key looks like.
TEST_P(WrittenOutLettersTest, FoldAsTheLettersThemselves) {
    std::string written = NameKey(GetParam().written);
    std::string official = NameKey(GetParam().official);
    FoldWrittenOutLetters(written);
    FoldWrittenOutLetters(official);
    EXPECT_EQ(written, official);
}

INSTANTIATE_TEST_SUITE_P(
    Names, WrittenOutLettersTest,
    testing::Values(FoldCase{"OeForOUmlaut", "MOELTEN", "M\xD6LTEN"},
                    FoldCase{"UeForUUmlaut", "MUEHLBACH", "M\xDCHLBACH"},
                    FoldCase{"AeForAUmlaut", "SCHLAENDERS", "SCHL\xC4NDERS"},
                    FoldCase{"SsForSharpS", "VILLNOESS", "Villn\xF6\xDF"},
                    FoldCase{"SharpSAsTheTableWritesIt", "Villn\xF6\xDF", "VILLN\xD6SS"},
                    FoldCase{"SmallLetters", "voels am schlern", "V\xD6LS AM SCHLERN"}),
    CaseName{});

// The double S of BRESSANONE has to come through whole. A fold that matched the sharp s by
// shortening SS to one letter would fail here.
TEST(WrittenOutLettersTest, OtherLettersStay) {
    std::string key = NameKey("Brixen Bressanone");
    FoldWrittenOutLetters(key);
    EXPECT_EQ(key, "BRIXENBRESSANONE");
}

} // namespace
