/*
 * These tests check the search for the first row that begins with a typed text, ignoring case in
 * the Windows-1252 character set. Each one loads bytes into a RowStore, searches it and compares
 * the zero-based row number, or nullopt when no row fits. Two tables of cases share one case type:
 * the first covers the matching rules, the second the lengths at which a comparison by four-byte
 * keys could go wrong. Single tests then cover long texts, NUL bytes, many similar rows and a
 * store that ran full.
 */
#include "tables/PrefixSearch.h"
#include "CaseName.h"
#include "tables/RowStore.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {
RowStore Store(std::string_view bytes) {
    RowStore s;
    s.LoadFromBytes(bytes);
    return s;
}

// The row is the lowest matching index, counted from 0.
struct SearchCase {
    const char* name;
    const char* text;
    std::optional<std::size_t> row;
};

const char* const Table = "RAVENNA\t48100\tRA\t\r\n"
                          "ROMA\t00100\tRM\t\r\n"
                          "ROMANO\t24058\tBG\t\r\n"
                          "FORL\xCC\t47121\tFC\t\r\n"
                          "FORLI\t00000\tXX\t\r\n"
                          " SPAZIO\t1\t2\t\r\n"
                          "NOTAB\r\n"
                          "\xE0 LA CARTE\t1\t2\t\r\n";

class PrefixRules : public testing::TestWithParam<SearchCase> {};

TEST_P(PrefixRules, FindsFirstRowBeginningWithText) {
    const RowStore rows = Store(Table);
    EXPECT_EQ(FindRowByPrefix(rows, GetParam().text), GetParam().row);
}

// The text is compared with the whole row, not just its name: "roma\t0" runs past the TAB into
// 00100. For "forl\xEC\t0" row 3 fails at the 4 of 47121, and row 4, which does have a 0 there,
// fails at its plain I.
INSTANTIATE_TEST_SUITE_P(
    Tables, PrefixRules,
    testing::Values(SearchCase{"FirstOfSeveral", "r", 0}, SearchCase{"Narrowing", "ro", 1},
                    SearchCase{"UpperCase", "ROMA", 1}, SearchCase{"LowerCase", "roma", 1},
                    SearchCase{"MixedCase", "rOmAn", 2},
                    SearchCase{"NoMatch", "romx", std::nullopt},
                    SearchCase{"AccentedLowerFindsUpper", "forl\xEC", 3},
                    SearchCase{"AccentNeverMatchesPlainLetter", "FORLI", 4},
                    SearchCase{"PlainNeverMatchesAccent", "forl\xEC\t0", std::nullopt},
                    SearchCase{"AccentedTextFindsAccentedRow", "forl\xCC\t", 3},
                    SearchCase{"TabContinuesIntoSecondField", "roma\t0", 1},
                    SearchCase{"LeadingSpaceCounts", " s", 5},
                    SearchCase{"SpaceDoesNotMatchWithoutIt", "spa", std::nullopt},
                    SearchCase{"RowWithoutTab", "notab", 6},
                    SearchCase{"RowShorterThanTextNeverMatches", "NOTAB+", std::nullopt},
                    SearchCase{"AccentedUpperFindsLower", "\xC0 la", 7},
                    SearchCase{"EmptyTextFindsNothing", "", std::nullopt}),
    CaseName{});

TEST(PrefixSearch, EmptyListFindsNothing) {
    EXPECT_EQ(FindRowByPrefix(Store(""), "A"), std::nullopt);
}

// The text is cut to 255 characters before it is compared. The first search has 259, and its Z's
// fall past the cut, so row 1 matches; the second has exactly 255, and its B in the last place
// still counts.
TEST(PrefixSearch, OnlyFirst255CharactersCount) {
    const std::string name(255, 'A');
    const RowStore rows = Store("B\n" + name + "\n");
    EXPECT_EQ(FindRowByPrefix(rows, name + "ZZZZ"), 1u);
    EXPECT_EQ(FindRowByPrefix(rows, std::string(254, 'a') + "B"), std::nullopt);
}

// Rows hold keys of their bytes 0 to 3 and 4 to 7; these cases sit on their edges: rows
// shorter than a key (whose line end and next row must not count), texts of one to ten
// characters, high bytes in either key.
const char* const ShortRows = "\r\nA\r\nAB\r\nABC\r\nABCD\r\nabcde\r\n\xE0\xE8\xEC\xF2\xF9X\r\n"
                              "ABCDEFG\r\nabcdefgh\r\nABCDEFGHI\r\n"
                              "\xE0\xE8\xEC\xF2\xF9\xE0\xE8\xEC\xF2\r\nZ";

class KeyEdges : public testing::TestWithParam<SearchCase> {};

TEST_P(KeyEdges, FindsFirstRowBeginningWithText) {
    const RowStore rows = Store(ShortRows);
    EXPECT_EQ(FindRowByPrefix(rows, GetParam().text), GetParam().row);
}

// Rows count from the empty row 0. "abcdef" passes over ABCD and abcde, which are too short, and
// stops at ABCDEFG in row 7. "abcdx" differs in byte 4, the first of the second key, "abcdefgX" in
// byte 7, its last, and "abcdefghX" in byte 8, which neither key holds.
INSTANTIATE_TEST_SUITE_P(
    Tables, KeyEdges,
    testing::Values(SearchCase{"OneChar", "a", 1}, SearchCase{"TwoChars", "ab", 2},
                    SearchCase{"ThreeChars", "abc", 3}, SearchCase{"FourChars", "abcd", 4},
                    SearchCase{"FiveChars", "ABCDE", 5}, SearchCase{"SixChars", "abcdef", 7},
                    SearchCase{"SevenChars", "abcdefg", 7}, SearchCase{"EightChars", "ABCDEFGH", 8},
                    SearchCase{"NineChars", "abcdefghi", 9},
                    SearchCase{"TenCharsLongerThanRows", "abcdefghij", std::nullopt},
                    SearchCase{"DiffersInSecondKey", "abcdx", std::nullopt},
                    SearchCase{"DiffersAtLastByteOfSecondKey", "abcdefgX", std::nullopt},
                    SearchCase{"DiffersPastBothKeys", "abcdefghX", std::nullopt},
                    SearchCase{"LineEndIsNotPartOfShortRow", "AB\r", std::nullopt},
                    SearchCase{"NextRowIsNotPartOfShortRow", "AA", std::nullopt},
                    SearchCase{"HighBytesPastTheFirstKey", "\xC0\xC8\xCC\xD2\xD9x", 6},
                    SearchCase{"HighBytesInBothKeys", "\xC0\xC8\xCC\xD2\xD9\xC0\xC8\xCC\xD2", 10},
                    SearchCase{"LastRowWithoutLineEnd", "z", 11},
                    SearchCase{"LastRowShorterThanText", "ZZ", std::nullopt}),
    CaseName{});

TEST(PrefixSearch, NulInTextNeverMatchesAShortRow) {
    using namespace std::string_literals;
    // The s suffix keeps the NUL in the text. As a plain literal it would end at the A and find
    // row 0.
    EXPECT_EQ(FindRowByPrefix(Store("A\r\nAB\r\n"), "A\0"s), std::nullopt);
}

TEST(PrefixSearch, FirstMatchAcrossManyRows) {
    // Many rows share their first four letters, and the match sits in neither the first nor
    // a round-numbered row.
    std::string table;
    // The number in each name is 1000 plus its row, so 1063 must be found at 63. The numbers end
    // at 1299, which is why "san rocco 13" finds nothing.
    for (int i = 0; i < 300; ++i) {
        table += "SAN ROCCO " + std::to_string(1000 + i) + "\t1\t2\t\r\n";
    }
    const RowStore rows = Store(table);
    EXPECT_EQ(FindRowByPrefix(rows, "san rocco 1000"), 0u);
    EXPECT_EQ(FindRowByPrefix(rows, "san rocco 1063"), 63u);
    EXPECT_EQ(FindRowByPrefix(rows, "san rocco 1064"), 64u);
    EXPECT_EQ(FindRowByPrefix(rows, "san rocco 1299"), 299u);
    EXPECT_EQ(FindRowByPrefix(rows, "san rocco 13"), std::nullopt);
    EXPECT_EQ(FindRowByPrefix(rows, "san roccx"), std::nullopt);
}

TEST(PrefixSearch, SearchesTheRowsAFullStoreKept) {
    RowStore rows(3);
    // The store holds three rows, so the fourth one makes the load throw; A, B and C stay and can
    // be searched, while D was never taken in.
    EXPECT_ANY_THROW(rows.LoadFromBytes("A\nB\nC\nD\n"));
    EXPECT_EQ(FindRowByPrefix(rows, "c"), 2u);
    EXPECT_EQ(FindRowByPrefix(rows, "d"), std::nullopt);
}

TEST(PrefixSearch, CaseFoldingCoversCp1252Pairs) {
    // s caron, oe, z caron and y diaeresis live in the 0x80..0x9F block.
    const RowStore rows = Store("\x8A\x8C\x8E\x9F\n");
    // The distance between the cases is not constant: the first three pairs lie 0x10 apart, but
    // 0x9F and 0xFF lie 0x60 apart, and accented letters such as 0xCC and 0xEC 0x20.
    EXPECT_EQ(FindRowByPrefix(rows, "\x9A\x9C\x9E\xFF"), 0u);
}
} // namespace
