// House numbers as addresses write them, and the runs a street table's note gives: written by
// the importer's code, read by the checker's, the same code.
#include "CaseName.h"

#include "names/HouseNumbers.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using Numbers = std::vector<std::pair<int, std::string>>;

// Odd and even numbers form separate runs. On each side a run goes on until a number of another
// CAP comes between: 3 belongs to B, so A has 1 and then 5-9. That 7 is missing from the list
// breaks nothing, since no other CAP claims it.
TEST(HouseNumberNoteTest, RunsEndWhereAnotherCapTakesOver) {
    const Numbers numbers{{1, "A"}, {3, "B"}, {5, "A"}, {9, "A"}, {2, "A"}, {4, "A"}, {20, "B"}};
    EXPECT_EQ(FormatHouseNumberRuns(numbers, "A"), "disp. 1, 5-9; pari 2-4");
    EXPECT_EQ(FormatHouseNumberRuns(numbers, "B"), "disp. 3; pari 20");
}

// The 3 ends A's run and begins B's. A number shared with the CAP asked for does not break its
// run, though another CAP has it too.
TEST(HouseNumberNoteTest, NumberInTwoCapsBelongsToBoth) {
    const Numbers numbers{{1, "A"}, {3, "A"}, {3, "B"}, {5, "B"}};
    EXPECT_EQ(FormatHouseNumberRuns(numbers, "A"), "disp. 1-3");
    EXPECT_EQ(FormatHouseNumberRuns(numbers, "B"), "disp. 3-5");
}

// A side without numbers is left out together with its label and the semicolon. A CAP that the
// street does not have gives an empty note.
TEST(HouseNumberNoteTest, OnlyEvenNumbersAndNone) {
    const Numbers numbers{{1, "A"}, {2, "B"}, {6, "B"}};
    EXPECT_EQ(FormatHouseNumberRuns(numbers, "B"), "pari 2-6");
    EXPECT_EQ(FormatHouseNumberRuns(numbers, "C"), "");
}

TEST(HouseNumberNoteTest, ManyRunsAreCut) {
    Numbers numbers;
    for (int n = 1; n < 40; n += 2) {
        // The odd numbers alternate between the CAPs, so each one is a run of its own. A has ten
        // of them, from 1 to 37, of which six are written before the dots.
        numbers.emplace_back(n, n % 4 == 1 ? "A" : "B");
    }
    EXPECT_EQ(FormatHouseNumberRuns(numbers, "A"), "disp. 1, 5, 9, 13, 17, 21, ...");
}

// A single number is read as a run whose two ends are equal, 41 as {41, 41}. The numbers 37 and 43
// fall in the gap and past the end of the odd runs, 42 past the end of the even ones.
TEST(HouseNumberRunsTest, ReadsTheNotes) {
    const HouseNumberRuns runs = ParseHouseNumberRuns("disp. 1-35, 41; pari 2-40");
    EXPECT_EQ(runs.Odd, (std::vector<std::pair<int, int>>{{1, 35}, {41, 41}}));
    EXPECT_EQ(runs.Even, (std::vector<std::pair<int, int>>{{2, 40}}));
    EXPECT_FALSE(runs.OddCut);
    for (const int n : {1, 17, 35, 41, 2, 40}) {
        EXPECT_TRUE(runs.Contains(n)) << n;
    }
    for (const int n : {37, 43, 42, 0}) {
        EXPECT_FALSE(runs.Contains(n)) << n;
    }
    // The dots set the flag of their own side, which tells a reader that a number not found there
    // may still belong to the CAP.
    EXPECT_TRUE(ParseHouseNumberRuns("pari 2-8, 12, ...").EvenCut);
    // A note may hold other text, such as names of places. That gives empty runs and no error.
    EXPECT_TRUE(ParseHouseNumberRuns("Santo Stefano, Saragozza").Empty());
    EXPECT_TRUE(ParseHouseNumberRuns("").Empty());
}

// The seed is fixed and the values are plain remainders of the generator's output, so a failing
// street comes back on the next run of the same build.
TEST(HouseNumberRunsTest, WhatIsWrittenIsReadBack) {
    // Streets of random house numbers over three CAPs: every number is found in the runs of each
    // CAP it has, and in no other CAP's runs but where the list was cut short.
    std::mt19937 random(1234);
    const std::vector<std::string> caps{"40121", "40122", "40123"};
    for (int street = 0; street < 200; ++street) {
        std::vector<std::pair<int, std::string>> numbers;
        // A street gets 1 to 40 numbers between 1 and 120, so the same number can turn up twice,
        // under one CAP or under several.
        const int count = 1 + static_cast<int>(random() % 40);
        for (int i = 0; i < count; ++i) {
            numbers.emplace_back(1 + static_cast<int>(random() % 120),
                                 caps[random() % caps.size()]);
        }
        for (const std::string& cap : caps) {
            const HouseNumberRuns runs = ParseHouseNumberRuns(FormatHouseNumberRuns(numbers, cap));
            for (const auto& [n, c] : numbers) {
                // Each side is cut on its own, so the flag is chosen by whether the number is
                // even.
                const bool cut = n % 2 == 0 ? runs.EvenCut : runs.OddCut;
                bool inCap = false;
                // The pair itself has to be looked for: n may stand in the list under other CAPs
                // too, and the c of this entry shows only one of them.
                for (const auto& [m, d] : numbers) {
                    inCap = inCap || (m == n && d == cap);
                }
                // A complete side has to agree both ways, with no number missing and none too
                // many. On a cut side a number may be missing because its run was not written, so
                // only a number that is found can be checked.
                if (!cut) {
                    EXPECT_EQ(runs.Contains(n), inCap) << n << " " << cap;
                } else if (runs.Contains(n)) {
                    EXPECT_TRUE(inCap) << n << " " << cap;
                }
            }
        }
    }
}

// What follows the number is ignored, and only a mark such as "n.", "civ." or "#" may stand before
// it: "scala B 4" gives nothing, although it holds a number. Zero and a number of seven digits are
// no house numbers.
TEST(HouseNumberTest, TakesTheLeadingNumberAfterAMark) {
    EXPECT_EQ(LeadingHouseNumber("12"), 12);
    EXPECT_EQ(LeadingHouseNumber(" 12/A"), 12);
    EXPECT_EQ(LeadingHouseNumber("12 bis"), 12);
    EXPECT_EQ(LeadingHouseNumber("n. 7"), 7);
    EXPECT_EQ(LeadingHouseNumber("N.7"), 7);
    EXPECT_EQ(LeadingHouseNumber("nr. 7"), 7);
    EXPECT_EQ(LeadingHouseNumber("civ. 5"), 5);
    // The literal is in two parts because a hex escape takes in every hex digit that follows, so
    // the 7 would become part of it.
    EXPECT_EQ(LeadingHouseNumber("N\xB0"
                                 "7"),
              7);
    EXPECT_EQ(LeadingHouseNumber("# 7"), 7);
    EXPECT_EQ(LeadingHouseNumber("SNC"), std::nullopt);
    EXPECT_EQ(LeadingHouseNumber("0"), std::nullopt);
    EXPECT_EQ(LeadingHouseNumber(""), std::nullopt);
    EXPECT_EQ(LeadingHouseNumber("scala B 4"), std::nullopt);
    EXPECT_EQ(LeadingHouseNumber("1234567"), std::nullopt);
}

struct ListedCase {
    const char* name;
    std::string text;
    std::optional<std::vector<int>> numbers; // none: not read
};

void PrintTo(const ListedCase& c, std::ostream* os) {
    *os << c.name;
}

class ListedHouseNumbersTest : public testing::TestWithParam<ListedCase> {};

// This is stricter than LeadingHouseNumber: a text with anything left unexplained gives no numbers
// at all, not the part that could be read.
TEST_P(ListedHouseNumbersTest, ReadsOnlyWhatIsPlainlyANumber) {
    EXPECT_EQ(ListedHouseNumbers(GetParam().text), GetParam().numbers);
}

using V = std::vector<int>;
// A range gives its two ends and nothing between, so "10-14" is 10 and 14 without 12. A single
// letter or a Latin word such as bis is dropped, but "12/1" and "10,12" are refused, and so is the
// mark in "n. 12", which LeadingHouseNumber accepts. One bad item spoils the whole list: "10;;12"
// gives none, not 10 and 12.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListedHouseNumbersTest,
    testing::Values(
        ListedCase{"Plain", "12", V{12}}, ListedCase{"Letter", "12A", V{12}},
        ListedCase{"SmallLetter", "12a", V{12}}, ListedCase{"LetterAfterABlank", "12 A", V{12}},
        ListedCase{"SlashLetter", "12/B", V{12}}, ListedCase{"SlashWithBlanks", "12 / b", V{12}},
        ListedCase{"LatinWord", "12 bis", V{12}}, ListedCase{"LatinWordJoined", "7TER", V{7}},
        ListedCase{"SlashLatinWord", "7/quater", V{7}},
        ListedCase{"RangeGivesBothEnds", "10-14", V{10, 14}},
        ListedCase{"RangeWithBlanksAndLetters", "10A - 14B", V{10, 14}},
        ListedCase{"ListApartBySemicolons", "10;12", V{10, 12}},
        ListedCase{"ListOfRangesAndBlanks", " 1-5 ; 9;11a ", V{1, 5, 9, 11}},
        ListedCase{"SixDigits", "123456", V{123456}}, ListedCase{"NoNumber", "snc", std::nullopt},
        ListedCase{"Empty", "", std::nullopt}, ListedCase{"Zero", "0", std::nullopt},
        ListedCase{"SevenDigits", "1234567", std::nullopt},
        ListedCase{"SlashNumber", "12/1", std::nullopt}, ListedCase{"Comma", "10,12", std::nullopt},
        ListedCase{"TwoLetters", "12AB", std::nullopt},
        ListedCase{"WordNotLatin", "12 scala", std::nullopt},
        ListedCase{"WordBefore", "km 3", std::nullopt},
        ListedCase{"MarkBefore", "n. 12", std::nullopt},
        ListedCase{"OpenRange", "10-", std::nullopt},
        ListedCase{"EmptyItem", "10;;12", std::nullopt},
        ListedCase{"TrailingSemicolon", "10;", std::nullopt},
        ListedCase{"ThreeEnds", "1-3-5", std::nullopt},
        ListedCase{"LetterAndSlash", "12A/B", std::nullopt},
        ListedCase{"AccentedLetter", "12\xC8", std::nullopt}),
    CaseName{});

struct NoNumberCase {
    const char* name;
    std::string street;
    std::string withoutIt;
};

void PrintTo(const NoNumberCase& c, std::ostream* os) {
    *os << c.name;
}

class NoHouseNumberTest : public testing::TestWithParam<NoNumberCase> {};

TEST_P(NoHouseNumberTest, IsNeverPartOfTheStreet) {
    EXPECT_EQ(WithoutNoHouseNumber(GetParam().street), GetParam().withoutIt);
}

// The word goes only from the end of the street, and takes the blanks, comma or number mark before
// it along: "Via Roma n. SNC" becomes "Via Roma". Inside a name, or as part of a longer word, it
// stays. Letter case is kept, since the result is still a street and not a key.
INSTANTIATE_TEST_SUITE_P(
    Streets, NoHouseNumberTest,
    testing::Values(NoNumberCase{"AtTheEnd", "VIA DEL PRATELLO SNC", "VIA DEL PRATELLO"},
                    NoNumberCase{"WithDots", "Via del Pratello S.N.C.", "Via del Pratello"},
                    NoNumberCase{"InSmallLetters", "via del pratello snc", "via del pratello"},
                    NoNumberCase{"AfterAComma", "Via Roma, snc", "Via Roma"},
                    NoNumberCase{"AfterANumberMark", "Via Roma n. SNC", "Via Roma"},
                    NoNumberCase{"BlanksAfter", "Via Roma SNC  ", "Via Roma"},
                    NoNumberCase{"Alone", "snc", ""},
                    NoNumberCase{"AWordThatOnlyHasTheLetters", "Via Sancio", "Via Sancio"},
                    NoNumberCase{"ANumber", "Via Roma 12", "Via Roma 12"},
                    NoNumberCase{"InsideTheName", "Via Snc Vecchia", "Via Snc Vecchia"}),
    CaseName{});

// The two functions have to agree, so that a word meaning no number is never read as one.
TEST(NoHouseNumberTest, IsNoHouseNumberAnywhere) {
    for (const char* word : {"SNC", "snc", "S.N.C.", "S.N.C", "s.n.c."}) {
        EXPECT_TRUE(IsNoHouseNumber(word)) << word;
        EXPECT_FALSE(LeadingHouseNumber(word).has_value()) << word;
    }
    // A dot may stand only after a letter, one at a time, so ".SNC" and "S..N.C" are refused,
    // while "S.N.C" without its last dot passes above.
    for (const char* word : {"SN", "SNCC", ".SNC", "S..N.C", "12"}) {
        EXPECT_FALSE(IsNoHouseNumber(word)) << word;
    }
}

} // namespace
