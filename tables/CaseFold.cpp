/*
 * Builds the cp1252 upper-case table on first use and compares texts through it, one byte at a
 * time.
 */
#include "CaseFold.h"

namespace {
std::array<unsigned char, 256> MakeUpperTable() {
    std::array<unsigned char, 256> t{};
    for (int i = 0; i < 256; ++i) {
        // Bytes not mapped below stay as they are.
        t[static_cast<std::size_t>(i)] = static_cast<unsigned char>(i);
    }
    auto map = [&t](int lower, int upper) {
        t[static_cast<std::size_t>(lower)] = static_cast<unsigned char>(upper);
    };
    for (int c = 'a'; c <= 'z'; ++c) {
        map(c, c - 32);
    }
    for (int c = 0xE0; c <= 0xFE; ++c) {
        // Without this exception 0xF7 would fold to 0xD7, the multiplication sign.
        if (c != 0xF7) { // division sign
            map(c, c - 32);
        }
    }
    map(0x9A, 0x8A); // s caron
    map(0x9C, 0x8C); // oe
    map(0x9E, 0x8E); // z caron
    // Subtracting 32 would give 0xDF, the sharp s, so this pair is written out.
    map(0xFF, 0x9F); // y diaeresis
    return t;
}
} // namespace

const std::array<unsigned char, 256>& Cp1252UpperTable() {
    static const std::array<unsigned char, 256> table = MakeUpperTable();
    return table;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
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
