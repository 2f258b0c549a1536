#include "NameKey.h"

#include "text/Cp1252.h"

#include <algorithm>

namespace {
bool IsKeyByte(unsigned char u) {
    return (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
           (u >= 0xC0 && u != 0xD7 && u != 0xF7);
}
} // namespace

const std::array<unsigned char, 256>& NameKeyTable() {
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> t{};
        for (std::size_t i = 0; i < t.size(); ++i) {
            const unsigned char u = PlainUpperCp1252(static_cast<unsigned char>(i));
            t[i] = IsKeyByte(u) ? u : 0;
        }
        return t;
    }();
    return table;
}

void AppendNameKey(std::string& key, std::string_view name) {
    const auto& keys = NameKeyTable();
    for (const char c : name) {
        if (const unsigned char k = keys[static_cast<unsigned char>(c)]) {
            key += static_cast<char>(k);
        }
    }
}

std::string NameKey(std::string_view name) {
    std::string key;
    key.reserve(name.size());
    AppendNameKey(key, name);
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
    return a.compare(b);
}
