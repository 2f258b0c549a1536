// cp1252 conversion, name ordering and CSV splitting of the street importer.
#include "CaseName.h"

#include "Cp1252Text.h"
#include "CsvReader.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// The approximated field is the expected number of characters that had no exact cp1252 counterpart
// and were replaced by something near or by a question mark.
struct Utf8Case {
    const char* name;
    std::string utf8;
    std::string cp1252;
    std::size_t approximated;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in
// failure messages instead of the struct's contents.
void PrintTo(const Utf8Case& c, std::ostream* os) {
    *os << c.name;
}

class Utf8ToCp1252Test : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8ToCp1252Test, Converts) {
    const Cp1252Text out = Utf8ToCp1252(GetParam().utf8);
    EXPECT_EQ(out.Bytes, GetParam().cp1252);
    EXPECT_EQ(out.Approximated, GetParam().approximated);
}

// In LetterWithoutDecomposition Ł becomes L and ź becomes z, both counted, while ó exists in
// cp1252, which gives 2. Its literals are split because d is a hexadecimal digit and would be read
// into the escape before it. A combining mark is joined with its letter where cp1252 has the pair
// (U and grave give \xD9, count 0) and dropped at a count of 1 where it has not. A malformed byte
// costs only itself: the bracket after \xC3 survives.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8ToCp1252Test,
    testing::Values(Utf8Case{"Ascii", "VIA ROMA;1", "VIA ROMA;1", 0},
                    Utf8Case{"Accents", "FORL\xC3\x8C CANT\xC3\xB9", "FORL\xCC CANT\xF9", 0},
                    Utf8Case{"ByteOrderMarkDropped", "\xEF\xBB\xBFVIA", "VIA", 0},
                    Utf8Case{"Cp1252HighRange", "\xE2\x82\xAC \xC5\xA0 \xE2\x80\x99",
                             "\x80 \x8A \x92", 0},
                    Utf8Case{"LetterWithoutDecomposition",
                             "\xC5\x81\xC3\xB3"
                             "d\xC5\xBA",
                             "L\xF3"
                             "dz",
                             2},
                    Utf8Case{"CommaBelow",
                             "BA\xC8\x98"
                             "CA",
                             "BASCA", 1},
                    Utf8Case{"MarkJoinsItsLetter", "CANTU\xCC\x80", "CANT\xD9", 0},
                    Utf8Case{"MarkWithoutCp1252Letter", "G\xCC\x8C", "G", 1},
                    Utf8Case{"NothingNear", "\xE5\x8C\x97", "?", 1},
                    Utf8Case{"MalformedByte", "A\xC3(", "A?(", 1}),
    CaseName{});

// The strings are built with an explicit length because they contain NUL bytes, at which a plain
// literal would be cut off.
TEST(DetectEncodingTest, TellsUtf16ByItsByteOrderMark) {
    EXPECT_EQ(DetectEncoding(std::string("\xFF\xFEV\0", 4)), TextEncoding::Utf16Le);
    EXPECT_EQ(DetectEncoding(std::string("\xFE\xFF\0V", 4)), TextEncoding::Utf16Be);
    // Without its mark UTF-16 is not guessed at: the importer refuses its NUL bytes.
    EXPECT_EQ(DetectEncoding(std::string("V\0I\0", 4)), TextEncoding::Utf8);
}

// The second argument chooses big-endian. Each input has 16 bytes: 2 for the mark, 10 for five
// letters and 4 for the surrogate pair D83D DE00, which combines to 0x10000 + 0x3D * 0x400 + 0x200
// = 0x1F600. The mark itself does not appear in the output.
TEST(Utf16ToUtf8Test, DecodesBothByteOrders) {
    // "Forlì" and U+1F600 (a surrogate pair), each after its byte-order mark.
    const std::string le("\xFF\xFE"
                         "F\0o\0r\0l\0\xEC\0"
                         "\x3D\xD8\x00\xDE",
                         16);
    const std::string be("\xFE\xFF"
                         "\0F\0o\0r\0l\0\xEC"
                         "\xD8\x3D\xDE\x00",
                         16);
    const std::string expected = "Forl\xC3\xAC\xF0\x9F\x98\x80";
    EXPECT_EQ(Utf16ToUtf8(le, false), expected);
    EXPECT_EQ(Utf16ToUtf8(be, true), expected);
}

// A high surrogate without its partner must not swallow the unit after it, so the A survives. The
// odd byte at the end gives a replacement character of its own instead of being dropped.
TEST(Utf16ToUtf8Test, BrokenUnitsBecomeReplacementCharacters) {
    const std::string replacement = "\xEF\xBF\xBD";
    // An unpaired high surrogate, then "A", then an odd last byte.
    const std::string le("\x3D\xD8"
                         "A\0"
                         "B",
                         5);
    EXPECT_EQ(Utf16ToUtf8(le, false), replacement + "A" + replacement);
    // Each replacement character counts as approximated, so damage in UTF-16 input still shows in
    // the count after the second conversion.
    EXPECT_EQ(Utf8ToCp1252(Utf16ToUtf8(le, false)).Approximated, 2u);
}

// Plain ASCII counts as UTF-8, and a single invalid sequence turns the whole text into cp1252. In
// FORL\xCC;47100 the byte \xCC announces a second byte, but a semicolon follows.
TEST(DetectEncodingTest, TellsUtf8FromCp1252) {
    EXPECT_EQ(DetectEncoding("VIA ROMA"), TextEncoding::Utf8);
    EXPECT_EQ(DetectEncoding("FORL\xC3\x8C"), TextEncoding::Utf8);
    EXPECT_EQ(DetectEncoding("FORL\xCC;47100"), TextEncoding::Cp1252);
    EXPECT_EQ(DetectEncoding("CITT\xC3"), TextEncoding::Cp1252);     // cut short at the end
    EXPECT_EQ(DetectEncoding("\xC0\x80"), TextEncoding::Cp1252);     // overlong form
    EXPECT_EQ(DetectEncoding("\xED\xA0\x80"), TextEncoding::Cp1252); // surrogate
}

// By raw bytes \xCC would sort after every plain letter and put FORL\xCC behind FORLIMPOPOLI. Here
// it ranks as an I, and the accent and case only decide between names otherwise alike. That
// tie-break must never give 0 for different spellings, because std::sort does not keep equal
// elements in their order.
TEST(CompareNamesTest, AccentedNamesSortBesideTheirPlainSpelling) {
    std::vector<std::string> names{
        "FORLIMPOPOLI", "FORL\xCC DEL SANNIO", "FORLI", "FORL\xCC", "FORLA", "FORL\xEC"};
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return CompareNames(a, b) < 0; });
    EXPECT_EQ(names, (std::vector<std::string>{"FORLA", "FORLI", "FORL\xCC", "FORL\xEC",
                                               "FORL\xCC DEL SANNIO", "FORLIMPOPOLI"}));
    EXPECT_EQ(CompareNames("ROMA", "ROMA"), 0);
    EXPECT_LT(CompareNames("ROMA", "ROMAGNANO"), 0);
}

// Later lines do not count, so the commas or semicolons of the data cannot outvote the header. In
// "A;B",C the quoted semicolon is ignored and the comma wins 1 to 0. A;B,C is a tie, which goes to
// the semicolon, and 0 means that neither was found.
TEST(DetectSeparatorTest, CountsTheFirstLineOutsideQuotes) {
    EXPECT_EQ(DetectSeparator("A;B;C\r\n1,2;3"), ';');
    EXPECT_EQ(DetectSeparator("A,B,C\n1;2;3;4"), ',');
    EXPECT_EQ(DetectSeparator("\"A;B\",C\n"), ',');
    EXPECT_EQ(DetectSeparator("A;B,C"), ';');
    EXPECT_EQ(DetectSeparator("DENOMINAZIONE\nA;B;C"), 0);
    EXPECT_EQ(DetectSeparator(""), 0);
}

using Records = std::vector<std::vector<std::string>>;

// Leaves out the line numbers, so the table of cases compares field text alone.
Records FieldsOf(const std::vector<CsvRecord>& records) {
    Records out;
    for (const CsvRecord& r : records) {
        out.push_back(r.Fields);
    }
    return out;
}

struct CsvCase {
    const char* name;
    std::string text;
    char separator;
    Records records;
};

void PrintTo(const CsvCase& c, std::ostream* os) {
    *os << c.name;
}

class ParseCsvTest : public testing::TestWithParam<CsvCase> {};

TEST_P(ParseCsvTest, Splits) {
    EXPECT_EQ(FieldsOf(ParseCsv(GetParam().text, GetParam().separator)), GetParam().records);
}

// A blank line gives no record, but a line holding just a pair of quotes gives one record with one
// empty field, and two separators alone give three empty fields. CR LF, LF and CR each end a
// record, except inside quotes, where the line end is kept as text.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseCsvTest,
    testing::Values(
        CsvCase{"CrLf", "A;B\r\n1;2\r\n", ';', {{"A", "B"}, {"1", "2"}}},
        CsvCase{"LfAndCrAlone", "A,B\n1,2\r3,4", ',', {{"A", "B"}, {"1", "2"}, {"3", "4"}}},
        CsvCase{"QuotedSeparator", "\"VIA A; B\";1\r\n", ';', {{"VIA A; B", "1"}}},
        CsvCase{"DoubledQuote", "\"VIA \"\"X\"\"\",2\n", ',', {{"VIA \"X\"", "2"}}},
        CsvCase{"LineEndInsideQuotes", "\"A\r\nB\";1\r\nC;2", ';', {{"A\r\nB", "1"}, {"C", "2"}}},
        CsvCase{"EmptyFields", ";;\n", ';', {{"", "", ""}}},
        CsvCase{"QuotedEmptyFieldIsARecord", "\"\"\n", ';', {{""}}},
        CsvCase{
            "BlankLinesGiveNoRecord", "A;B\r\n\r\n\n1;2\r\n\r\n", ';', {{"A", "B"}, {"1", "2"}}},
        CsvCase{"TextAfterClosingQuoteKept", "\"A\"B;C", ';', {{"AB", "C"}}},
        CsvCase{"OtherSeparatorIsText", "A,B;C", ';', {{"A,B", "C"}}}),
    CaseName{});

TEST(ParseCsvTest, RecordsKnowTheirLine) {
    const std::vector<CsvRecord> records = ParseCsv("H;I\r\n\"A\nB\";1\r\n\r\nC;2\r\n", ';');
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].Line, 1u);
    EXPECT_EQ(records[1].Line, 2u);
    EXPECT_EQ(records[2].Line, 5u);
}

TEST(ParseCsvTest, UnclosedQuoteNamesItsLine) {
    try {
        ParseCsv("A;B\r\n1;2\r\n\"VIA ROMA;3\r\n4;5\r\n", ';');
        FAIL() << "no error";
    } catch (const CsvError& e) {
        EXPECT_STREQ(e.what(), "line 3: a quoted field is not closed");
    }
}

} // namespace
