#pragma once

#include <array>
#include <string_view>

// cp1252 letters folded to their upper case; every other byte maps to itself. Accented letters
// fold to their accented capital, never to the plain letter.
const std::array<unsigned char, 256>& Cp1252UpperTable();

inline unsigned char FoldCp1252(char c) {
    return Cp1252UpperTable()[static_cast<unsigned char>(c)];
}

// Equal ignoring letter case.
bool EqualIgnoringCase(std::string_view a, std::string_view b);
