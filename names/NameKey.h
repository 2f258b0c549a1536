#pragma once

// The one key by which ZIPLO compares names: of comuni, of streets, of a list's column headers.
// A key holds a name's letters and digits in plain upper case and nothing else, so that
// "Sant'Angelo  Lodigiano" and "SANT ANGELO LODIGIANO" give SANTANGELOLODIGIANO, "Forlì" gives
// FORLI and "N. Civico" gives NCIVICO. Texts are cp1252.

#include <array>
#include <string>
#include <string_view>

// Each cp1252 byte as it stands in a key: a letter or digit in plain upper case, or 0 for a byte
// that a key leaves out.
const std::array<unsigned char, 256>& NameKeyTable();

inline unsigned char NameKeyByte(char c) {
    return NameKeyTable()[static_cast<unsigned char>(c)];
}

std::string NameKey(std::string_view name);
void AppendNameKey(std::string& key, std::string_view name);

// Orders cp1252 names by their plain upper-case letters, then by their exact bytes, so that
// FORLÌ sorts beside FORLI rather than behind every FORL... name. Negative, zero or positive.
int CompareNames(std::string_view a, std::string_view b);
