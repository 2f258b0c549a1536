/*
 * Converts text between UTF-8 and cp1252 and compares cp1252 texts without regard to case. On the
 * way to cp1252 a character is tried in a fixed order: its own byte, then joining a combining mark
 * to the byte written last, then a near form, then "?". Whatever gets past the first two steps is
 * counted, so a count of zero means that nothing was approximated. The functions keep no state
 * between calls, and the table for 0x80-0x9F in the header serves both directions.
 */
#include "Cp1252.h"

#include "Utf8.h"

namespace {
// Plain letters of U+0100-U+017F (Latin Extended-A), in code point order.
constexpr std::string_view LatinExtendedA = "AaAaAaCcCcCcCcDd"
                                            "DdEeEeEeEeEeGgGg"
                                            "GgGgHhHhIiIiIiIi"
                                            "IiIiJjKkkLlLlLlL"
                                            "lLlNnNnNnnNnOoOo"
                                            "OoOoRrRrRrSsSsSs"
                                            "SsTtTtTtUuUuUuUu"
                                            "UuUuWwYyYZzZzZzs";
// The string is indexed by code point, so one letter too few would shift every letter after it and
// leave the last code point without an entry.
static_assert(LatinExtendedA.size() == 0x80);

// The nearest cp1252 text for a code point that has no byte of its own, or nothing.
std::optional<std::string_view> NearestForm(char32_t cp) {
    // U+0141 gives index 0x41, "L". Code points of this range that do have a byte must be looked
    // up with Cp1252Byte first: U+0152 would give a plain "O" here instead of 0x8C.
    if (cp >= 0x100 && cp < 0x180) {
        return LatinExtendedA.substr(cp - 0x100, 1);
    }
    switch (cp) {
    case 0x018F:
        return "E"; // schwa
    case 0x0259:
        return "e";
    case 0x01A0:
        return "O";
    case 0x01A1:
        return "o";
    case 0x01AF:
        return "U";
    case 0x01B0:
        return "u";
    case 0x0218:
        return "S"; // s and t with comma below
    case 0x0219:
        return "s";
    case 0x021A:
        return "T";
    case 0x021B:
        return "t";
    case 0x02B9:
    case 0x02BC:
    case 0x2032:
        return "'";
    case 0x2033:
        return "\"";
    // The en dash and em dash, U+2013 and U+2014, are not listed because they have bytes of their
    // own, 0x96 and 0x97.
    case 0x2010:
    case 0x2011:
    case 0x2012:
    case 0x2015:
    case 0x2212:
        return "-";
    case 0x2007:
    case 0x2009:
    case 0x200A:
    case 0x202F:
        return " ";
    default:
        return std::nullopt;
    }
}

// The range is wider than the marks Compose knows. A mark it does not know is still recognised
// here, and so is dropped rather than written as "?".
bool IsCombiningMark(char32_t cp) {
    return cp >= 0x0300 && cp <= 0x036F;
}

// A plain letter joined with a combining mark, when cp1252 has the result.
std::optional<unsigned char> Compose(unsigned char base, char32_t mark) {
    // For each mark: pairs of (plain letter, accented byte).
    std::string_view pairs;
    // Each pair stands in its own literal because a letter such as "E" straight after "\xC0" would
    // be read as part of the escape.
    switch (mark) {
    case 0x0300:
        pairs = "A\xC0"
                "E\xC8"
                "I\xCC"
                "O\xD2"
                "U\xD9"
                "a\xE0"
                "e\xE8"
                "i\xEC"
                "o\xF2"
                "u\xF9";
        break;
    case 0x0301:
        pairs = "A\xC1"
                "E\xC9"
                "I\xCD"
                "O\xD3"
                "U\xDA"
                "Y\xDD"
                "a\xE1"
                "e\xE9"
                "i\xED"
                "o\xF3"
                "u\xFA"
                "y\xFD";
        break;
    case 0x0302:
        pairs = "A\xC2"
                "E\xCA"
                "I\xCE"
                "O\xD4"
                "U\xDB"
                "a\xE2"
                "e\xEA"
                "i\xEE"
                "o\xF4"
                "u\xFB";
        break;
    case 0x0303:
        pairs = "A\xC3"
                "N\xD1"
                "O\xD5"
                "a\xE3"
                "n\xF1"
                "o\xF5";
        break;
    case 0x0308:
        pairs = "A\xC4"
                "E\xCB"
                "I\xCF"
                "O\xD6"
                "U\xDC"
                "Y\x9F"
                "a\xE4"
                "e\xEB"
                "i\xEF"
                "o\xF6"
                "u\xFC"
                "y\xFF";
        break;
    case 0x030A:
        pairs = "A\xC5"
                "a\xE5";
        break;
    case 0x030C:
        pairs = "S\x8A"
                "s\x9A"
                "Z\x8E"
                "z\x9E";
        break;
    case 0x0327:
        pairs = "C\xC7"
                "c\xE7";
        break;
    default:
        return std::nullopt;
    }
    // Steps by two so that only the plain letters are compared. U+0300 after "U" finds the pair
    // "U\xD9" and returns 0xD9. A base that already has an accent matches no pair, so a second
    // mark is not joined.
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
        if (static_cast<unsigned char>(pairs[i]) == base) {
            return static_cast<unsigned char>(pairs[i + 1]);
        }
    }
    return std::nullopt;
}
} // namespace

std::optional<unsigned char> Cp1252Byte(char32_t codePoint) {
    // In these two ranges byte and code point are equal. U+0080-U+009F must go through the table
    // instead: U+0081 is found there at index 1 and gives 0x81, but U+0085 is absent, since byte
    // 0x85 stands for U+2026.
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
        return static_cast<unsigned char>(codePoint);
    }
    for (std::size_t i = 0; i < cp1252::HighCodePoints.size(); ++i) {
        if (cp1252::HighCodePoints[i] == codePoint) {
            return static_cast<unsigned char>(0x80 + i);
        }
    }
    return std::nullopt;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    // Folding maps one byte to one byte, so texts of different length cannot be equal.
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldCp1252(a[i]) != FoldCp1252(b[i])) {
            return false;
        }
    }
    return true;
}

std::string Cp1252ToUtf8(std::string_view cp1252) {
    std::string text;
    text.reserve(cp1252.size());
    for (const char c : cp1252) {
        // The cast matters where char is signed: 0xCC would otherwise be a negative number. The
        // reserved size is only a start, as a byte from 0x80 up takes two or three bytes in UTF-8.
        AppendUtf8(text, Cp1252CodePoint(static_cast<unsigned char>(c)));
    }
    return text;
}

Cp1252Text Utf8ToCp1252(std::string_view utf8) {
    // Only a leading mark is dropped. Further on, U+FEFF has no byte and no near form, so it
    // becomes "?" and is counted.
    if (utf8.starts_with(Utf8ByteOrderMark)) {
        utf8.remove_prefix(Utf8ByteOrderMark.size());
    }
    Cp1252Text out;
    out.Bytes.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        if (static_cast<unsigned char>(utf8[pos]) < 0x80) {
            out.Bytes += utf8[pos++];
            continue;
        }
        const std::optional<char32_t> cp = DecodeUtf8(utf8, pos);
        if (!cp) {
            // Only one byte is skipped, so that a good character right after a broken one is kept:
            // "A\xC3(" gives "A?(".
            ++pos;
            out.Bytes += '?';
            ++out.Approximated;
            continue;
        }
        if (const auto own = Cp1252Byte(*cp)) {
            out.Bytes += static_cast<char>(*own);
            continue;
        }
        if (IsCombiningMark(*cp)) {
            // The mark is joined to the last byte written, which may itself be an approximated
            // letter. At the start of the text there is nothing to join, so the mark is left out
            // and counted.
            if (!out.Bytes.empty()) {
                if (const auto joined =
                        Compose(static_cast<unsigned char>(out.Bytes.back()), *cp)) {
                    // Replaces the plain letter in place and leaves the count alone, since the
                    // result is exact.
                    out.Bytes.back() = static_cast<char>(*joined);
                    continue;
                }
            }
            ++out.Approximated; // a mark cp1252 cannot join is left out
            continue;
        }
        out.Bytes += NearestForm(*cp).value_or("?");
        ++out.Approximated;
    }
    return out;
}
