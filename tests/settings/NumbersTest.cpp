/*
 * Checks how stored settings text turns into numbers, colours and font styles, and how styles turn
 * back into a number. The same integer syntax shows through three ways of failing: TextToInt gives
 * an empty optional, StrToInt throws with the text in its message, and ColorFromText returns the
 * caller's fallback. Font styles travel as a sum of bits that is added to a set rather than
 * assigned to it.
 */
#include "settings/Numbers.h"
#include "CaseName.h"
#include "program/Error.h"
#include "settings/FontStyle.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <ostream>
#include <string>

namespace {
// An empty optional stands for text that must be refused. The text is a std::string so that the
// TrailingNul row can carry its third byte.
struct NumberCase {
    const char* name;
    std::string text;
    std::optional<std::int32_t> value;
};

void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << c.name;
}

class NumberSyntax : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberSyntax, ReadsTextAsInteger) {
    EXPECT_EQ(TextToInt(GetParam().text), GetParam().value);
}

const std::optional<std::int32_t> NotANumber = std::nullopt;

// Decimal and hex differ at the top of the range: 2147483648 is refused, while $80000000 is taken
// as a 32-bit pattern and gives INT_MIN, just as $FFFFFFFF gives -1. The limit is on the value and
// not on the digit count, so $0000000001F is still 31 although it has more than eight digits.
// Spaces may stand in front but not after the digits or behind a sign, and a sign cannot be
// combined with $.
INSTANTIATE_TEST_SUITE_P(
    Settings, NumberSyntax,
    testing::Values(
        NumberCase{"Zero", "0", 0}, NumberCase{"Decimal", "123", 123},
        NumberCase{"Negative", "-123", -123}, NumberCase{"PlusSign", "+5", 5},
        NumberCase{"MinusZero", "-0", 0}, NumberCase{"LeadingZeros", "007", 7},
        NumberCase{"LeadingSpaces", "   42", 42}, NumberCase{"Largest", "2147483647", INT_MAX},
        NumberCase{"Smallest", "-2147483648", INT_MIN},
        NumberCase{"AboveLargest", "2147483648", NotANumber},
        NumberCase{"BelowSmallest", "-2147483649", NotANumber},
        NumberCase{"ManyDigits", "99999999999999999999999", NotANumber},
        NumberCase{"LongZeroRun", "000000000000000000000001", 1}, NumberCase{"Hex", "$FF", 255},
        NumberCase{"HexLowerCase", "$ff", 255}, NumberCase{"HexAfterSpaces", "  $10", 16},
        NumberCase{"HexLeadingZeros", "$0000000001F", 31},
        NumberCase{"HexAllOnesIsMinusOne", "$FFFFFFFF", -1},
        NumberCase{"HexTopBit", "$80000000", INT_MIN},
        NumberCase{"HexTooWide", "$100000000", NotANumber},
        NumberCase{"HexNoDigits", "$", NotANumber}, NumberCase{"HexBadDigit", "$FG", NotANumber},
        NumberCase{"SignBeforeHex", "-$10", NotANumber},
        NumberCase{"PlusBeforeHex", "+$10", NotANumber},
        NumberCase{"SignAfterHex", "$-1", NotANumber}, NumberCase{"CStyleHex", "0xFF", NotANumber},
        NumberCase{"Empty", "", NotANumber}, NumberCase{"OnlySpaces", "   ", NotANumber},
        NumberCase{"OnlyMinus", "-", NotANumber}, NumberCase{"OnlyPlus", "+", NotANumber},
        NumberCase{"TwoSigns", "--1", NotANumber}, NumberCase{"SpaceAfterSign", "- 5", NotANumber},
        NumberCase{"TrailingSpace", "12 ", NotANumber},
        NumberCase{"TrailingLetters", "12pt", NotANumber},
        NumberCase{"InnerSpace", "1 2", NotANumber}, NumberCase{"LeadingTab", "\t12", NotANumber},
        NumberCase{"ColourName", "clRed", NotANumber},
        NumberCase{"TrailingNul", std::string("12\0", 3), NotANumber},
        NumberCase{"Cp1252SuperscriptTwo", "\xB2", NotANumber},
        NumberCase{"DecimalPoint", "1.5", NotANumber}),
    CaseName{});

TEST(StrToInt, FailsWithTheTextInTheMessage) {
    EXPECT_EQ(StrToInt(" -17"), -17);
    // Turns the exception into text that can be compared. If nothing is thrown, "no error" makes
    // the comparison fail; an exception of another type leaves the lambda and fails the test.
    const auto messageOf = [](std::string_view text) {
        try {
            StrToInt(text);
        } catch (const ZiploError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(messageOf("12pt"), "'12pt' is not a valid integer value");
    EXPECT_EQ(messageOf(""), "'' is not a valid integer value");
    // The text must appear as it is: used as a format string, its %s and %d would be replaced or
    // read arguments that do not exist.
    EXPECT_EQ(messageOf("%s%d"), "'%s%d' is not a valid integer value");
}

// The fallback belongs to the caller, so the same unreadable text can give different colours.
struct ColourCase {
    const char* name;
    const char* text;
    std::int32_t fallback;
    std::int32_t colour;
};

void PrintTo(const ColourCase& c, std::ostream* os) {
    *os << c.name;
}

class ColourText : public testing::TestWithParam<ColourCase> {};

TEST_P(ColourText, ConvertsOrFallsBack) {
    EXPECT_EQ(ColorFromText(GetParam().text, GetParam().fallback), GetParam().colour);
}

// 16777215 is $FFFFFF, all three colour bytes full, and $FF fills just the lowest byte, which
// holds red. The negative row is $80000005 as a signed number; its top bit has to survive the
// conversion. The last row uses 7 so that a returned fallback cannot be mistaken for a zero.
INSTANTIATE_TEST_SUITE_P(
    Settings, ColourText,
    testing::Values(ColourCase{"White", "16777215", 0, 16777215},
                    ColourCase{"NameForFontGivesBlack", "clRed", 0, 0},
                    ColourCase{"NameForBackgroundGivesWhite", "clRed", 16777215, 16777215},
                    ColourCase{"DollarHexIsRed", "$FF", 0, 255},
                    ColourCase{"CStyleHexIsNotANumber", "0xFF", 0, 0},
                    ColourCase{"SystemColourBitsKept", "-2147483643", 0, -2147483643},
                    ColourCase{"EmptyFallsBack", "", 7, 7}),
    CaseName{});

struct StyleCase {
    const char* name;
    FontStyleSet style;
    int bits;
};

void PrintTo(const StyleCase& c, std::ostream* os) {
    *os << c.name;
}

class StyleBits : public testing::TestWithParam<StyleCase> {};

TEST_P(StyleBits, EncodeAndAddBack) {
    EXPECT_EQ(FontStyleToBits(GetParam().style), GetParam().bits);
    // Has to start empty, because ApplyFontStyleBits adds styles and would leave earlier ones in
    // place.
    FontStyleSet fresh;
    ApplyFontStyleBits(GetParam().bits, fresh);
    EXPECT_EQ(fresh, GetParam().style);
}

// The flags stand in the order bold, italic, underline, strike-out and weigh 1, 2, 4 and 8, so
// bold with underline is 1 + 4 = 5.
INSTANTIATE_TEST_SUITE_P(Settings, StyleBits,
                         testing::Values(StyleCase{"None", {}, 0},
                                         StyleCase{"Bold", {true, false, false, false}, 1},
                                         StyleCase{"Italic", {false, true, false, false}, 2},
                                         StyleCase{"Underline", {false, false, true, false}, 4},
                                         StyleCase{"StrikeOut", {false, false, false, true}, 8},
                                         StyleCase{"BoldUnderline", {true, false, true, false}, 5},
                                         StyleCase{"All", {true, true, true, true}, 15}),
                         CaseName{});

TEST(ApplyFontStyleBits, OnlyAddsAndIgnoresHigherBits) {
    FontStyleSet style;
    // 16 is the first bit above the four styles, so nothing may change.
    ApplyFontStyleBits(16, style);
    EXPECT_EQ(style, FontStyleSet{});

    // -1 has all bits set: the four known ones take effect and the rest are ignored.
    ApplyFontStyleBits(-1, style);
    EXPECT_EQ(style, (FontStyleSet{true, true, true, true}));

    FontStyleSet italic{false, true, false, false};
    // Bold joins the italic that is already there, and the 0 applied afterwards removes neither.
    ApplyFontStyleBits(1, italic);
    EXPECT_EQ(italic, (FontStyleSet{true, true, false, false}));
    ApplyFontStyleBits(0, italic);
    EXPECT_EQ(italic, (FontStyleSet{true, true, false, false}));
}
} // namespace
