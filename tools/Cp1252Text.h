#pragma once

#include <cstddef>
#include <string>
#include <string_view>

enum class TextEncoding { Utf8, Cp1252, Utf16Le, Utf16Be };

// UTF-16 when the bytes start with its byte-order mark (FF FE little-endian, FE FF big-endian);
// else UTF-8 when they are well-formed UTF-8 (plain ASCII included), cp1252 otherwise.
TextEncoding DetectEncoding(std::string_view bytes);

// The encoding's usual name: "UTF-8", "cp1252", "UTF-16LE", "UTF-16BE".
std::string_view EncodingName(TextEncoding encoding);

// UTF-16 text to UTF-8, a leading byte-order mark dropped. An unpaired surrogate or an odd last
// byte becomes U+FFFD, which the cp1252 conversion then writes as "?" and counts.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian);

struct Cp1252Text {
    std::string Bytes;
    std::size_t Approximated = 0; // characters written in their nearest cp1252 form
};

// UTF-8 to cp1252, a leading byte-order mark dropped. A letter with a separate combining mark
// is joined when cp1252 has the accented letter; a character outside cp1252 takes its nearest
// form ("Ł" gives "L", "ș" gives "s") or "?" and is counted. Malformed bytes count as "?".
Cp1252Text Utf8ToCp1252(std::string_view utf8);

// A cp1252 byte in upper case with its accent removed ("è" and "È" give "E").
unsigned char PlainUpperCp1252(unsigned char c);

// Orders cp1252 names by their plain upper-case letters, then by their exact bytes, so that
// FORLÌ sorts beside FORLI rather than behind every FORL... name. Negative, zero or positive.
int CompareNames(std::string_view a, std::string_view b);
