/*
 * Tells which encoding a run of bytes is in and brings text to the form the caller needs. A
 * byte-order mark decides first; without one, the strict UTF-8 decoder walks the bytes and its
 * first refusal means cp1252. FieldAsCp1252 builds on that judgement but lets plain ASCII through
 * before it. Nothing is kept between calls: a converted field lives in the scratch string the
 * caller passes in.
 */
#include "Encoding.h"

#include "Cp1252.h"

#include <cstdint>
#include <cstring>

std::optional<TextEncoding> Utf16ByByteOrderMark(std::string_view bytes) {
    if (bytes.substr(0, 2) == "\xFF\xFE") {
        return TextEncoding::Utf16Le;
    }
    if (bytes.substr(0, 2) == "\xFE\xFF") {
        return TextEncoding::Utf16Be;
    }
    return std::nullopt;
}

TextEncoding DetectEncoding(std::string_view bytes) {
    if (const std::optional<TextEncoding> utf16 = Utf16ByByteOrderMark(bytes)) {
        return *utf16;
    }
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        if (static_cast<unsigned char>(bytes[pos]) < 0x80) {
            ++pos;
        } else if (!DecodeUtf8(bytes, pos)) {
            // A cp1252 "é" (E9) followed by a plain letter ends here, since E9 announces two
            // continuation bytes.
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

bool HasNulBytes(std::string_view bytes) {
    return !bytes.empty() && std::memchr(bytes.data(), 0, bytes.size()) != nullptr;
}

bool LooksLikeUtf16WithoutMark(std::string_view bytes) {
    std::size_t even = 0;
    std::size_t odd = 0;
    const std::size_t n = bytes.size() < 4096 ? bytes.size() : 4096;
    for (std::size_t i = 0; i < n; ++i) {
        if (bytes[i] == '\0') {
            ++(i % 2 == 0 ? even : odd);
        }
    }
    // A quarter of the sample must be zero at offsets of one parity: 41 00 42 00 has two zeros at
    // odd offsets, and 2 * 4 >= 4.
    return n >= 2 && (even * 4 >= n || odd * 4 >= n);
}

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    const auto unit = [&](std::size_t i) -> char32_t {
        const auto hi = static_cast<unsigned char>(bytes[bigEndian ? i : i + 1]);
        const auto lo = static_cast<unsigned char>(bytes[bigEndian ? i + 1 : i]);
        return static_cast<char32_t>(hi << 8 | lo);
    };
    constexpr char32_t Replacement = 0xFFFD;
    std::string out;
    out.reserve(bytes.size() / 2);
    std::size_t pos = 0;
    if (bytes.size() >= 2 && unit(0) == 0xFEFF) {
        pos = 2;
    }
    for (; pos + 1 < bytes.size(); pos += 2) {
        const char32_t u = unit(pos);
        if (u >= 0xD800 && u <= 0xDBFF && pos + 3 < bytes.size()) {
            const char32_t low = unit(pos + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra step below
                // and the loop's own step together pass both units.
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                pos += 2;
                continue;
            }
        }
        AppendUtf8(out, u >= 0xD800 && u <= 0xDFFF ? Replacement : u);
    }
    if (pos < bytes.size()) {
        AppendUtf8(out, Replacement);
    }
    return out;
}

bool IsAscii(std::string_view text) {
    // Most fields are: eight bytes at a time tell.
    std::uint64_t high = 0;
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + i, 8);
        high |= word;
    }
    for (; i < text.size(); ++i) {
        high |= static_cast<unsigned char>(text[i]);
    }
    // OR keeps a top bit once it is set, and the mask is the same for all eight bytes, so the
    // machine's byte order does not matter.
    return (high & 0x8080808080808080ULL) == 0;
}

std::string_view FieldAsCp1252(std::string_view field, std::string& scratch, FieldEncoding* read,
                               std::size_t* approximated) {
    if (IsAscii(field)) {
        if (read != nullptr) {
            *read = FieldEncoding::Ascii;
        }
        return field;
    }
    if (DetectEncoding(field) != TextEncoding::Utf8) {
        if (read != nullptr) {
            *read = FieldEncoding::Cp1252;
        }
        // A field that starts with a UTF-16 mark also comes here and is kept byte for byte.
        return field;
    }
    Cp1252Text converted = Utf8ToCp1252(field);
    // This replaces what scratch held, so a view returned earlier from the same scratch is no
    // longer valid.
    scratch = std::move(converted.Bytes);
    if (read != nullptr) {
        *read = FieldEncoding::Utf8;
    }
    // Added rather than set, so that one counter can total many fields.
    if (approximated != nullptr) {
        *approximated += converted.Approximated;
    }
    return scratch;
}
