// cp1252, its one table and its conversions, and how a text's encoding is told.
#include "CaseName.h"

#include "text/Cp1252.h"
#include "text/Encoding.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// One conversion: the UTF-8 input, the exact cp1252 bytes expected, and how many characters must
// be counted as approximated. A character with its own cp1252 byte, or a mark joined to its
// letter, adds nothing to that count.
struct Utf8Case {
    const char* name;
    std::string utf8;
    std::string cp1252;
    std::size_t approximated;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// Utf8Case. Without it a failure would show the raw bytes of the struct instead of the case name.
void PrintTo(const Utf8Case& c, std::ostream* os) {
    *os << c.name;
}

class Utf8ToCp1252Test : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8ToCp1252Test, Converts) {
    const Cp1252Text out = Utf8ToCp1252(GetParam().utf8);
    EXPECT_EQ(out.Bytes, GetParam().cp1252);
    EXPECT_EQ(out.Approximated, GetParam().approximated);
}

// Some literals are split because a hex escape takes in every hex digit after it: "\xB3d" would be
// read as one escape. In LetterWithoutDecomposition, U+0141 and U+017A have no byte and become "L"
// and "z", which makes 2, while U+00F3 has its own byte 0xF3. In MalformedByte only 0xC3 turns
// into "?", and the "(" after it is read afresh.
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

// The lengths are passed explicitly since a std::string built from a bare literal would stop at
// the first NUL.
TEST(DetectEncodingTest, TellsUtf16ByItsByteOrderMark) {
    EXPECT_EQ(DetectEncoding(std::string("\xFF\xFEV\0", 4)), TextEncoding::Utf16Le);
    EXPECT_EQ(DetectEncoding(std::string("\xFE\xFF\0V", 4)), TextEncoding::Utf16Be);
    // Without its mark UTF-16 is not guessed at: its NUL bytes are refused.
    EXPECT_EQ(DetectEncoding(std::string("V\0I\0", 4)), TextEncoding::Utf8);
    // NULs at every second byte count as UTF-16 in either byte order. The single NUL in the 13
    // bytes two lines below does not, though HasNulBytes would still report one.
    EXPECT_TRUE(LooksLikeUtf16WithoutMark(std::string("V\0I\0A\0", 6)));
    EXPECT_TRUE(LooksLikeUtf16WithoutMark(std::string("\0V\0I\0A", 6)));
    EXPECT_FALSE(LooksLikeUtf16WithoutMark(std::string("VIA ROMA;1\0\r\n", 13)));
    EXPECT_FALSE(HasNulBytes("VIA ROMA"));
    EXPECT_TRUE(HasNulBytes(std::string("VIA\0", 4)));
}

// The second argument is true for big-endian units. The mark itself does not appear in the result.
// U+1F600 is stored as the units D83D DE00, which must come out as one four-byte UTF-8 sequence,
// not as two three-byte ones.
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

// There is no byte-order mark here, so decoding starts at the first byte. The unit 0xD83D is
// followed by 0x0041, which is no low surrogate: it gives one U+FFFD and the "A" is kept. The lone
// fifth byte gives the other.
TEST(Utf16ToUtf8Test, BrokenUnitsBecomeReplacementCharacters) {
    const std::string replacement = "\xEF\xBF\xBD";
    // An unpaired high surrogate, then "A", then an odd last byte.
    const std::string le("\x3D\xD8"
                         "A\0"
                         "B",
                         5);
    EXPECT_EQ(Utf16ToUtf8(le, false), replacement + "A" + replacement);
    // U+FFFD has neither a cp1252 byte nor a near form, so each of the two is written as "?" and
    // counted.
    EXPECT_EQ(Utf8ToCp1252(Utf16ToUtf8(le, false)).Approximated, 2u);
}

TEST(DetectEncodingTest, TellsUtf8FromCp1252) {
    // Plain ASCII is the same in both encodings and is reported as UTF-8.
    EXPECT_EQ(DetectEncoding("VIA ROMA"), TextEncoding::Utf8);
    EXPECT_EQ(DetectEncoding("FORL\xC3\x8C"), TextEncoding::Utf8);
    // 0xCC opens a two-byte sequence, but ";" cannot continue it, so the text is not valid UTF-8
    // and is taken as cp1252.
    EXPECT_EQ(DetectEncoding("FORL\xCC;47100"), TextEncoding::Cp1252);
    EXPECT_EQ(DetectEncoding("CITT\xC3"), TextEncoding::Cp1252);     // cut short at the end
    EXPECT_EQ(DetectEncoding("\xC0\x80"), TextEncoding::Cp1252);     // overlong form
    EXPECT_EQ(DetectEncoding("\xED\xA0\x80"), TextEncoding::Cp1252); // surrogate
}

TEST(Cp1252TableTest, EveryByteGoesToUnicodeAndBack) {
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // not end.
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        const char16_t codePoint = Cp1252CodePoint(static_cast<unsigned char>(b));
        EXPECT_EQ(Cp1252Byte(codePoint), static_cast<unsigned char>(b)) << b;
        // The view is given its length of 1 so that byte 0 makes the round trip too. Bytes such as
        // 0x81 pass through the control of the same value, U+0081, and so also come back
        // unapproximated.
        const std::string utf8 = Cp1252ToUtf8(std::string_view(&byte, 1));
        const Cp1252Text back = Utf8ToCp1252(utf8);
        EXPECT_EQ(back.Bytes, std::string(1, byte)) << b;
        EXPECT_EQ(back.Approximated, 0u) << b;
    }
    // The specials of 0x80-0x9F are what messages show, never "?".
    EXPECT_EQ(Cp1252ToUtf8("\x80 \x92 \x93x\x94"),
              "\xE2\x82\xAC \xE2\x80\x99 \xE2\x80\x9Cx\xE2\x80\x9D");
    // A code point outside the table gives nothing here. The "?" is put in by Utf8ToCp1252, not by
    // this lookup.
    EXPECT_EQ(Cp1252Byte(0x4E2D), std::nullopt);
}

// Folding 0xEC gives 0xCC, the accented capital, while the plain form goes on to "I". That is why
// "Forli" and "FORL\xCC" differ: their last bytes fold to "I" and 0xCC. The division sign 0xF7
// lies amid the small letters 0xE0-0xFE and must stay itself.
TEST(Cp1252TableTest, CaseFoldsKeepAccentsAndPlainUpperDropsThem) {
    EXPECT_EQ(FoldCp1252('\xEC'), 0xCC);
    EXPECT_EQ(FoldCp1252('a'), 'A');
    EXPECT_EQ(FoldCp1252('\x9A'), 0x8A);
    EXPECT_EQ(FoldCp1252('\xF7'), 0xF7);
    EXPECT_EQ(PlainUpperCp1252(0xEC), 'I');
    EXPECT_EQ(PlainUpperCp1252(0xC8), 'E');
    EXPECT_EQ(PlainUpperCp1252(0x9A), 'S');
    EXPECT_TRUE(EqualIgnoringCase("Forl\xEC", "FORL\xCC"));
    EXPECT_FALSE(EqualIgnoringCase("Forli", "FORL\xCC"));
}

// One field, the cp1252 text it must yield, and the encoding it must be reported as having been
// read in.
struct FieldCase {
    const char* name;
    std::string field;
    std::string cp1252;
    FieldEncoding read;
};

void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << c.name;
}

class FieldAsCp1252Test : public testing::TestWithParam<FieldCase> {};

// The call fills in read, so the check on it has to come after the conversion. Each case has its
// own scratch string and starts from Ascii.
TEST_P(FieldAsCp1252Test, JudgesEachFieldOnItsOwn) {
    std::string scratch;
    FieldEncoding read = FieldEncoding::Ascii;
    std::size_t approximated = 0;
    EXPECT_EQ(FieldAsCp1252(GetParam().field, scratch, &read, &approximated), GetParam().cp1252);
    EXPECT_EQ(read, GetParam().read);
}

// The same word comes in both encodings: 0xC3 0x8C is converted to 0xCC, while a bare 0xCC is not
// valid UTF-8 and stays as it is. The two quote cases likewise end in the same byte, 0x92, and
// differ only in the encoding reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldAsCp1252Test,
    testing::Values(FieldCase{"Ascii", "VIA ROMA 12", "VIA ROMA 12", FieldEncoding::Ascii},
                    FieldCase{"LongAscii", "VIA DEI MILLE DI GARIBALDI",
                              "VIA DEI MILLE DI GARIBALDI", FieldEncoding::Ascii},
                    FieldCase{"Utf8", "FORL\xC3\x8C", "FORL\xCC", FieldEncoding::Utf8},
                    FieldCase{"Cp1252", "FORL\xCC", "FORL\xCC", FieldEncoding::Cp1252},
                    FieldCase{"Cp1252Quote",
                              "L\x92"
                              "AQUILA",
                              "L\x92"
                              "AQUILA",
                              FieldEncoding::Cp1252},
                    FieldCase{"Utf8Quote",
                              "L\xE2\x80\x99"
                              "AQUILA",
                              "L\x92"
                              "AQUILA",
                              FieldEncoding::Utf8}),
    CaseName{});

} // namespace
