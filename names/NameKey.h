#pragma once

// The one key by which ZIPLO compares names: of comuni, of streets, of a list's column headers.
// A key holds a name's letters and digits in plain upper case and nothing else, so that
// "Sant'Angelo  Lodigiano" and "SANT ANGELO LODIGIANO" give SANTANGELOLODIGIANO, "Forlì" gives
// FORLI and "N. Civico" gives NCIVICO. Texts are cp1252.

#include "text/Cp1252.h"

#include <array>
#include <string>
#include <string_view>

namespace namekey {
constexpr std::array<unsigned char, 256> MakeTable() {
    std::array<unsigned char, 256> t{};
    for (std::size_t i = 0; i < t.size(); ++i) {
        const unsigned char u = cp1252::PlainUpperTable[i];
        const bool kept = (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
                          (u >= 0xC0 && u != 0xD7 && u != 0xF7);
        t[i] = kept ? u : 0;
    }
    return t;
}
inline constexpr std::array<unsigned char, 256> Table = MakeTable();
} // namespace namekey

// Each cp1252 byte as it stands in a key: a letter or digit in plain upper case, or 0 for a byte
// that a key leaves out.
inline const std::array<unsigned char, 256>& NameKeyTable() {
    return namekey::Table;
}

inline unsigned char NameKeyByte(char c) {
    return NameKeyTable()[static_cast<unsigned char>(c)];
}

std::string NameKey(std::string_view name);

inline void AppendNameKey(std::string& key, std::string_view name) {
    // Written through a pointer into room made beforehand: a key is made for every address.
    const std::size_t start = key.size();
    key.resize(start + name.size());
    char* out = key.data() + start;
    for (const char c : name) {
        const unsigned char k = NameKeyTable()[static_cast<unsigned char>(c)];
        *out = static_cast<char>(k);
        out += k != 0 ? 1 : 0;
    }
    key.resize(static_cast<std::size_t>(out - key.data()));
}

// The key of a name as sources write it more loosely: a saint's name cut short as people do
// ("S.", "S", "San", "Santo", "Santa", "Sant'" all give S) and J read as I (MONTEBELLO JONICO and
// IONICO). Looked up only where the exact key finds nothing.
std::string LooseNameKey(std::string_view name);

// A province's code as its key's two letters, in any form a key tidies ("rm", "(RM)", "R.M."),
// written into code; empty when the key is not two letters long.
inline std::string_view ProvinceKey(std::string_view text, char (&code)[2]) {
    std::size_t letters = 0;
    for (const char c : text) {
        if (const unsigned char k = NameKeyByte(c)) {
            if (letters < 2) {
                code[letters] = static_cast<char>(k);
            }
            ++letters;
        }
    }
    return std::string_view(code, letters == 2 ? 2 : 0);
}

// Whether a word's key is one of the ways of writing a saint's title: SAN, SANTO, SANTA, SANT, S.
bool IsSaintKey(std::string_view key);

// Orders cp1252 names by their plain upper-case letters, then by their exact bytes, so that
// FORLÌ sorts beside FORLI rather than behind every FORL... name. Negative, zero or positive.
int CompareNames(std::string_view a, std::string_view b);
