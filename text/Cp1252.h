#pragma once

// cp1252, the one 8-bit character set of every text inside ZIPLO, and its one table: each byte's
// code point, letter case and plain letter. Bytes that cp1252 leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) stand for the C1 controls of the same value, so no byte is lost either way.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace cp1252 {
// Code points of the bytes 0x80-0x9F.
inline constexpr std::array<char16_t, 32> HighCodePoints = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
} // namespace cp1252

// The code point of a cp1252 byte.
constexpr char16_t Cp1252CodePoint(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? cp1252::HighCodePoints[byte - 0x80u] : char16_t{byte};
}

// The cp1252 byte of a code point, when cp1252 has one.
std::optional<unsigned char> Cp1252Byte(char32_t codePoint);

namespace cp1252 {
constexpr std::array<unsigned char, 256> MakeUpperTable() {
    std::array<unsigned char, 256> t{};
    for (std::size_t i = 0; i < t.size(); ++i) {
        t[i] = static_cast<unsigned char>(i);
    }
    for (std::size_t c = 'a'; c <= 'z'; ++c) {
        t[c] = static_cast<unsigned char>(c - 32);
    }
    for (std::size_t c = 0xE0; c <= 0xFE; ++c) {
        if (c != 0xF7) { // division sign
            t[c] = static_cast<unsigned char>(c - 32);
        }
    }
    t[0x9A] = 0x8A; // s caron
    t[0x9C] = 0x8C; // oe
    t[0x9E] = 0x8E; // z caron
    t[0xFF] = 0x9F; // y diaeresis
    return t;
}

constexpr std::array<unsigned char, 256> MakePlainUpperTable() {
    std::array<unsigned char, 256> t = MakeUpperTable();
    const auto plain = [&t](std::string_view accented, unsigned char letter) {
        for (const char c : accented) {
            t[static_cast<unsigned char>(c)] = letter;
        }
    };
    plain("\xC0\xC1\xC2\xC3\xC4\xC5", 'A');
    plain("\xC7", 'C');
    plain("\xC8\xC9\xCA\xCB", 'E');
    plain("\xCC\xCD\xCE\xCF", 'I');
    plain("\xD1", 'N');
    plain("\xD2\xD3\xD4\xD5\xD6\xD8", 'O');
    plain("\xD9\xDA\xDB\xDC", 'U');
    plain("\xDD\x9F", 'Y');
    plain("\x8A", 'S');
    plain("\x8E", 'Z');
    // Small letters take what their capital now maps to.
    for (unsigned char& c : t) {
        c = t[c];
    }
    return t;
}

inline constexpr std::array<unsigned char, 256> UpperTable = MakeUpperTable();
inline constexpr std::array<unsigned char, 256> PlainUpperTable = MakePlainUpperTable();
} // namespace cp1252

// cp1252 letters folded to their upper case; every other byte maps to itself. Accented letters
// fold to their accented capital, never to the plain letter.
inline const std::array<unsigned char, 256>& Cp1252UpperTable() {
    return cp1252::UpperTable;
}

inline unsigned char FoldCp1252(char c) {
    return Cp1252UpperTable()[static_cast<unsigned char>(c)];
}

// Equal ignoring letter case.
bool EqualIgnoringCase(std::string_view a, std::string_view b);

// A cp1252 byte in upper case with its accent removed ("è" and "È" give "E").
inline unsigned char PlainUpperCp1252(unsigned char c) {
    return cp1252::PlainUpperTable[c];
}

// cp1252 text as UTF-8, for a terminal or a file in UTF-8.
std::string Cp1252ToUtf8(std::string_view cp1252);

struct Cp1252Text {
    std::string Bytes;
    std::size_t Approximated = 0; // characters written in their nearest cp1252 form
};

// UTF-8 to cp1252, a leading byte-order mark dropped. A letter with a separate combining mark
// is joined when cp1252 has the accented letter; a character outside cp1252 takes its nearest
// form ("Ł" gives "L", "ș" gives "s") or "?" and is counted. Malformed bytes count as "?".
Cp1252Text Utf8ToCp1252(std::string_view utf8);
