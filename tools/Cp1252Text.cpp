/*
 * Brings UTF-16 and UTF-8 text to cp1252 and orders cp1252 names without regard to accents.
 * Utf16ToUtf8 yields UTF-8, which Utf8ToCp1252 can then take; that function decodes one code point
 * at a time and tries an exact byte, then a join with the letter before, then a similar plain
 * character, and at last "?". Comparison goes through a 256-entry table built on first use, the
 * only state kept between calls.
 */
#include "Cp1252Text.h"

#include "tables/CaseFold.h"

#include <array>
#include <cstdint>
#include <optional>

namespace {
// Code points of the cp1252 bytes 0x80-0x9F (0 where the byte is unassigned).
constexpr std::array<char32_t, 32> HighBytes{
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Finds only exact matches. cp1252 has the same numbers as Unicode below 0x80 and from 0xA0 to
// 0xFF, so a cast is enough there; the rest is searched in HighBytes, where U+20AC stands at index
// 0 and so gives byte 0x80.
std::optional<unsigned char> OwnByte(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
        return static_cast<unsigned char>(cp);
    }
    for (std::size_t i = 0; i < HighBytes.size(); ++i) {
        // A 0 entry marks a gap, and code point 0 has already returned above, so an unassigned
        // byte is not produced.
        if (HighBytes[i] != 0 && HighBytes[i] == cp) {
            return static_cast<unsigned char>(0x80 + i);
        }
    }
    return std::nullopt;
}

// Plain letters of U+0100-U+017F (Latin Extended-A), in code point order.
constexpr std::string_view LatinExtendedA = "AaAaAaCcCcCcCcDd"
                                            "DdEeEeEeEeEeGgGg"
                                            "GgGgHhHhIiIiIiIi"
                                            "IiIiJjKkkLlLlLlL"
                                            "lLlNnNnNnnNnOoOo"
                                            "OoOoRrRrRrSsSsSs"
                                            "SsTtTtTtUuUuUuUu"
                                            "UuUuWwYyYZzZzZzs";
// The table is indexed by cp - 0x100, so one letter too few or too many would shift those after
// it. U+0141 reads index 0x41, which is "L".
static_assert(LatinExtendedA.size() == 0x80);

// The nearest cp1252 text for a code point that has no byte of its own, or nothing.
std::optional<std::string_view> NearestForm(char32_t cp) {
    // Letters of this range that cp1252 does have, such as U+0160 (byte 0x8A), do not get this far
    // in Utf8ToCp1252, because it asks OwnByte first.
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
    // The en dash and em dash (U+2013, U+2014) are not listed because they have their own bytes,
    // 0x96 and 0x97.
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

bool IsCombiningMark(char32_t cp) {
    return cp >= 0x0300 && cp <= 0x036F;
}

// A plain letter joined with a combining mark, when cp1252 has the result.
std::optional<unsigned char> Compose(unsigned char base, char32_t mark) {
    // For each mark: pairs of (plain letter, accented byte).
    std::string_view pairs;
    switch (mark) {
    case 0x0300:
        // Each pair is a literal of its own because a hex escape takes in all hex digits that
        // follow it: in "A\xC0E" the E would become part of the escape. Keep the split when adding
        // pairs.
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
    // Only the even positions are compared, so an accented byte is not taken for a plain letter.
    // With mark U+0301, "e" gives E9; a letter that already carries an accent finds no pair.
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
        if (static_cast<unsigned char>(pairs[i]) == base) {
            return static_cast<unsigned char>(pairs[i + 1]);
        }
    }
    return std::nullopt;
}

// Decodes one well-formed UTF-8 sequence at bytes[pos]; nothing for a malformed one.
std::optional<char32_t> DecodeAt(std::string_view bytes, std::size_t& pos) {
    // There is no bounds check here: pos must be below bytes.size() on entry, as the loops that
    // call this ensure.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    std::size_t length = 0;
    char32_t cp = 0;
    char32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, cp = lead & 0x1Fu, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, cp = lead & 0x0Fu, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, cp = lead & 0x07u, least = 0x10000;
    } else {
        return std::nullopt;
    }
    // A sequence cut off by the end of the text counts as malformed, which also keeps the loop
    // below inside the bytes.
    if (pos + length > bytes.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = byte(pos + i);
        if ((next & 0xC0u) != 0x80u) {
            return std::nullopt;
        }
        cp = (cp << 6) | (next & 0x3Fu);
    }
    // least refuses overlong forms: F0 80 80 80 has a valid lead and valid continuation bytes but
    // decodes to 0, below 0x10000.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return std::nullopt;
    }
    // pos moves only once the whole sequence has passed, so after a failure the caller still
    // stands on the lead byte.
    pos += length;
    return cp;
}

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

std::array<unsigned char, 256> MakePlainUpperTable() {
    std::array<unsigned char, 256> t{};
    for (std::size_t i = 0; i < t.size(); ++i) {
        // The fold gives the starting value for all bytes, and the lists below then override the
        // accented capitals. A byte in none of the lists, such as Æ (C6), keeps what the fold gave
        // it.
        t[i] = FoldCp1252(static_cast<char>(i));
    }
    const auto plain = [&t](std::string_view accented, char letter) {
        for (const char c : accented) {
            t[static_cast<unsigned char>(c)] = static_cast<unsigned char>(letter);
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
        // This second lookup must come after the lists: where the fold takes è (E8) to È (C8),
        // t[C8] is by now "E", and è ends there too.
        c = t[c];
    }
    return t;
}
} // namespace

TextEncoding DetectEncoding(std::string_view bytes) {
    if (bytes.substr(0, 2) == "\xFF\xFE") {
        return TextEncoding::Utf16Le;
    }
    if (bytes.substr(0, 2) == "\xFE\xFF") {
        return TextEncoding::Utf16Be;
    }
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        if (static_cast<unsigned char>(bytes[pos]) < 0x80) {
            ++pos;
        } else if (!DecodeAt(bytes, pos)) {
            // One malformed sequence settles it for the whole text, however much valid UTF-8 came
            // before.
            return TextEncoding::Cp1252;
        }
    }
    return TextEncoding::Utf8;
}

std::string_view EncodingName(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Utf8:
        return "UTF-8";
    case TextEncoding::Cp1252:
        return "cp1252";
    case TextEncoding::Utf16Le:
        return "UTF-16LE";
    case TextEncoding::Utf16Be:
        return "UTF-16BE";
    }
    return "";
}

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    const auto unit = [&](std::size_t i) -> char32_t {
        const auto hi = static_cast<unsigned char>(bytes[bigEndian ? i : i + 1]);
        const auto lo = static_cast<unsigned char>(bytes[bigEndian ? i + 1 : i]);
        return static_cast<char32_t>(hi << 8 | lo);
    };
    const auto append = [](std::string& out, char32_t cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    };
    constexpr char32_t Replacement = 0xFFFD;
    std::string out;
    out.reserve(bytes.size() / 2);
    std::size_t pos = 0;
    // The mark is recognised only in the byte order the caller named; in the other order it reads
    // as 0xFFFE and stays in the text.
    if (bytes.size() >= 2 && unit(0) == 0xFEFF) {
        pos = 2;
    }
    for (; pos + 1 < bytes.size(); pos += 2) {
        const char32_t u = unit(pos);
        // The size test makes sure that a whole second unit is there to read. A high surrogate at
        // the very end falls through and is replaced.
        if (u >= 0xD800 && u <= 0xDBFF && pos + 3 < bytes.size()) {
            const char32_t low = unit(pos + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // D834 DD1E gives 0x10000 + (0x34 << 10) + 0x11E = 0x1D11E.
                append(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                pos += 2;
                continue;
            }
        }
        append(out, u >= 0xD800 && u <= 0xDFFF ? Replacement : u);
    }
    // The loop stops with one byte left when the length is odd.
    if (pos < bytes.size()) {
        append(out, Replacement);
    }
    return out;
}

Cp1252Text Utf8ToCp1252(std::string_view utf8) {
    if (utf8.substr(0, ByteOrderMark.size()) == ByteOrderMark) {
        utf8.remove_prefix(ByteOrderMark.size());
    }
    Cp1252Text out;
    // A character gives at most one byte, so the result is no longer than the input and this one
    // reservation is enough.
    out.Bytes.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        if (static_cast<unsigned char>(utf8[pos]) < 0x80) {
            out.Bytes += utf8[pos++];
            continue;
        }
        const std::optional<char32_t> cp = DecodeAt(utf8, pos);
        if (!cp) {
            // Only one byte is stepped over, so that the next is judged afresh: C3 41 gives "?A",
            // and the "A" is not lost.
            ++pos;
            out.Bytes += '?';
            ++out.Approximated;
            continue;
        }
        // This has to come before the nearest forms, which would turn letters cp1252 can hold into
        // plain ones and count them as approximated.
        if (const auto own = OwnByte(*cp)) {
            out.Bytes += static_cast<char>(*own);
            continue;
        }
        if (IsCombiningMark(*cp)) {
            if (!out.Bytes.empty()) {
                // The mark is joined to the last byte already written: "e" then U+0301 turns that
                // byte into E9, with nothing counted. If U+0302 follows, it finds E9 rather than a
                // plain letter, so it is dropped and counted.
                if (const auto joined =
                        Compose(static_cast<unsigned char>(out.Bytes.back()), *cp)) {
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

unsigned char PlainUpperCp1252(unsigned char c) {
    // Built on the first call and kept; the language makes sure that concurrent first calls build
    // it once.
    static const std::array<unsigned char, 256> table = MakePlainUpperTable();
    return table[c];
}

int CompareNames(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Both values are promoted to int, so the difference can be negative and does not wrap.
        const int d = PlainUpperCp1252(static_cast<unsigned char>(a[i])) -
                      PlainUpperCp1252(static_cast<unsigned char>(b[i]));
        if (d != 0) {
            return d;
        }
    }
    // With equal letters so far, the shorter name goes first, so FORL comes before both FORLI and
    // FORLÌ.
    if (a.size() != b.size()) {
        return a.size() < b.size() ? -1 : 1;
    }
    // Reached only when the names differ in accents or case at most. FORLI sorts before FORLÌ
    // here, as 49 is below CC, and zero is left for names with identical bytes.
    return a.compare(b);
}
