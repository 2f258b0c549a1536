#pragma once

#include <cstddef>
#include <string>
#include <string_view>

enum class TextEncoding { Utf8, Cp1252 };

// UTF-8 when the bytes are well-formed UTF-8 (plain ASCII included), cp1252 otherwise.
TextEncoding DetectEncoding(std::string_view bytes);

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
