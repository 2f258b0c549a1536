/*
 * Strips names down to comparison keys and orders them for sorting. Both key makers read the same
 * byte table, but the exact key ignores word breaks while the loose one works word by word, since
 * a saint's title shows only as a whole word.
 */
#include "NameKey.h"

#include "text/Cp1252.h"

#include <algorithm>

std::string NameKey(std::string_view name) {
    std::string key;
    key.reserve(name.size());
    AppendNameKey(key, name);
    return key;
}

bool IsSaintKey(std::string_view key) {
    return key == "S" || key == "SAN" || key == "SANTO" || key == "SANTA" || key == "SANT";
}

std::string LooseNameKey(std::string_view name) {
    std::string key;
    key.reserve(name.size());
    std::string word;
    const auto finish = [&] {
        if (IsSaintKey(word)) {
            // Each form IsSaintKey accepts begins with S, so cutting to one byte leaves "S":
            // "Sant'Angelo" gives SANGELO.
            word.resize(1); // "S": assigning a literal trips GCC 12's -Wrestrict at -O3
        }
        for (char& c : word) {
            c = c == 'J' ? 'I' : c;
        }
        key += word;
        word.clear();
    };
    for (const char c : name) {
        if (const unsigned char k = NameKeyTable()[static_cast<unsigned char>(c)]) {
            word += static_cast<char>(k);
        } else {
            finish(); // a blank, a dot, an apostrophe or a hyphen ends a word
        }
    }
    finish();
    return key;
}

int CompareNames(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int d = PlainUpperCp1252(static_cast<unsigned char>(a[i])) -
                      PlainUpperCp1252(static_cast<unsigned char>(b[i]));
        if (d != 0) {
            return d;
        }
    }
    if (a.size() != b.size()) {
        return a.size() < b.size() ? -1 : 1;
    }
    // Reached only when lengths and plain letters agree, so just accents or case decide.
    return a.compare(b);
}
