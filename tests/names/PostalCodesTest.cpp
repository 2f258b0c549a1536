// CAPs as lists and registers write them, spreadsheets' ways included.
#include "CaseName.h"

#include "names/PostalCodes.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace {

// The expected outcome of one reading: an empty cap means the text must be refused, and padded
// means that zeros lost at the front were put back.
struct CapCase {
    const char* name;
    std::string text;
    std::optional<std::string> cap;
    bool padded;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in
// failure messages; without it the struct would be shown as raw bytes.
void PrintTo(const CapCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadCapTest : public testing::TestWithParam<CapCase> {};

TEST_P(ReadCapTest, ReadsTheFiveDigits) {
    // Starts as the opposite of the expected value, so a successful reading that forgets to set
    // the flag fails the check below. For "184" it starts false and must become true.
    bool padded = !GetParam().padded;
    // A marker that no case expects as a CAP: after a refusal the variable must still hold it,
    // which shows that a refused text leaves the caller's value alone.
    std::string cap = "before";
    EXPECT_EQ(ReadCap(GetParam().text, cap, &padded), GetParam().cap.has_value());
    EXPECT_EQ(cap, GetParam().cap.value_or("before"));
    // After a refusal the flag is not compared, so the false written in the refused cases carries
    // no expectation.
    if (GetParam().cap) {
        EXPECT_EQ(padded, GetParam().padded);
    }
}

// Three or four digits are filled up to five ("184" gives "00184", "9071" gives "09071"), but two
// or six are refused. A decimal part is dropped when it is zeros and refused when it is ".5" or a
// dot alone. The byte \xA0 is the no-break space of the Windows code page.
INSTANTIATE_TEST_SUITE_P(
    Caps, ReadCapTest,
    testing::Values(CapCase{"Plain", "40121", "40121", false},
                    CapCase{"BlanksAround", " \t40121 \xA0", "40121", false},
                    CapCase{"DecimalPointAndZero", "11100.0", "11100", false},
                    CapCase{"DecimalCommaAndZeros", "11100,00", "11100", false},
                    CapCase{"CountryWithHyphen", "I-00184", "00184", false},
                    CapCase{"CountryOfTwoLettersAndBlank", "IT 00184", "00184", false},
                    CapCase{"CountryInSmallLetters", "it-00184", "00184", false},
                    CapCase{"CountryGlued", "I00184", "00184", false},
                    CapCase{"LeadingZerosLost", "184", "00184", true},
                    CapCase{"OneLeadingZeroLost", "9071", "09071", true},
                    CapCase{"LeadingZerosLostAndADecimalPart", "184.0", "00184", true},
                    CapCase{"TooShort", "84", std::nullopt, false},
                    CapCase{"TooLong", "401210", std::nullopt, false},
                    CapCase{"AllZeros", "00000", std::nullopt, false},
                    CapCase{"ADecimalPartThatIsNoZero", "40121.5", std::nullopt, false},
                    CapCase{"ADotAlone", "40121.", std::nullopt, false},
                    CapCase{"Letters", "4O121", std::nullopt, false},
                    CapCase{"AnotherCountry", "D-80331", std::nullopt, false},
                    CapCase{"CountryAlone", "IT", std::nullopt, false},
                    CapCase{"Empty", "", std::nullopt, false}),
    CaseName{});

struct NoCapCase {
    const char* name;
    std::string text;
    bool none;
};

void PrintTo(const NoCapCase& c, std::ostream* os) {
    *os << c.name;
}

class HoldsNoCapTest : public testing::TestWithParam<NoCapCase> {};

TEST_P(HoldsNoCapTest, TellsACellWithoutACap) {
    EXPECT_EQ(ziplo::HoldsNoCap(GetParam().text), GetParam().none);
}

// This is not the opposite of ReadCap: "47", "401XX" and "Roma" are no usable CAPs, yet they count
// as something written, so the answer is false. Zeros, dashes, dots, x's and the usual "not
// available" words count as nothing written. "00000" is both refused by ReadCap and reported here
// as no CAP.
INSTANTIATE_TEST_SUITE_P(
    Cells, HoldsNoCapTest,
    testing::Values(NoCapCase{"Empty", "", true}, NoCapCase{"Blanks", " \t", true},
                    NoCapCase{"AZero", "0", true}, NoCapCase{"FiveZeros", "00000", true},
                    NoCapCase{"AZeroWithADecimalPart", " 0.0 ", true},
                    NoCapCase{"Dashes", "-----", true}, NoCapCase{"ASlash", "/", true},
                    NoCapCase{"Dots", "...", true}, NoCapCase{"Xs", "xxxxx", true},
                    NoCapCase{"NotAvailable", "n.d.", true}, NoCapCase{"NDInCapitals", "ND", true},
                    NoCapCase{"NotApplicable", "N/A", true}, NoCapCase{"Null", "NULL", true},
                    NoCapCase{"InWords", "non disponibile", true},
                    NoCapCase{"ACap", "58010", false}, NoCapCase{"ACapCutShort", "4712", false},
                    NoCapCase{"TwoDigits", "47", false},
                    NoCapCase{"DigitsLeftOpen", "401XX", false},
                    NoCapCase{"AGenericCode", "00100", false}, NoCapCase{"AWord", "Roma", false}),
    CaseName{});

} // namespace
