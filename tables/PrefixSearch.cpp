#include "PrefixSearch.h"

#include "RowStore.h"
#include "text/Cp1252.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {
// Keys are tested a block at a time without branches, which the compiler turns into vector
// compares; only a block with a hit is looked at row by row.
constexpr std::size_t KeyBlock = 64;

// The key of bytes at..at+3 of a folded text of n bytes, and the mask of the bytes it has.
struct TextKey {
    std::uint32_t key;
    std::uint32_t mask;
};

TextKey KeyOf(const unsigned char* folded, std::size_t n, std::size_t at) {
    const std::uint32_t mask = n > at ? RowStore::KeyMask(n - at) : 0;
    std::uint32_t key;
    std::memcpy(&key, folded + at, sizeof key);
    return {key & mask, mask};
}

// Whether row r, whose keys matched, begins with the n folded bytes. The keys settled the
// first eight, provided the row has them.
bool RestMatches(const RowStore& rows, std::size_t r, const unsigned char* folded, std::size_t n,
                 bool plain) {
    const auto& upper = Cp1252UpperTable();
    if (plain) {
        // A row is followed by CR, LF or NUL, which a plain text never holds: comparing runs
        // into that byte and fails there when the row is shorter than the text, so its length
        // need not be looked up. (Nor can the keys of a shorter row match: their bytes past
        // its end are zero.)
        const char* row = rows.RowBegin(r);
        std::size_t i = 8;
        while (i < n && upper[static_cast<unsigned char>(row[i])] == folded[i]) {
            ++i;
        }
        return i >= n;
    }
    const std::string_view row = rows.Row(r);
    if (row.size() < n) {
        return false;
    }
    for (std::size_t i = 8; i < n; ++i) {
        if (upper[static_cast<unsigned char>(row[i])] != folded[i]) {
            return false;
        }
    }
    return true;
}
} // namespace

std::optional<std::size_t> FindRowByPrefix(const RowStore& rows, std::string_view text) {
    text = text.substr(0, SearchTextLimit);
    if (text.empty()) {
        return std::nullopt;
    }
    const auto& upper = Cp1252UpperTable();
    const std::size_t n = text.size();
    unsigned char folded[SearchTextLimit + 8] = {};
    for (std::size_t i = 0; i < n; ++i) {
        folded[i] = upper[static_cast<unsigned char>(text[i])];
    }
    const bool plain = std::none_of(
        folded, folded + n, [](unsigned char c) { return c == '\r' || c == '\n' || c == 0; });
    const TextKey at0 = KeyOf(folded, n, 0);
    const TextKey at4 = KeyOf(folded, n, 4);

    const std::span<const std::uint32_t> keys = rows.KeysAt0();
    const std::span<const std::uint32_t> next = rows.KeysAt4();
    const std::size_t count = keys.size();
    for (std::size_t block = 0; block < count; block += KeyBlock) {
        const std::size_t stop = std::min(block + KeyBlock, count);
        unsigned any = 0;
        for (std::size_t r = block; r < stop; ++r) {
            any |= static_cast<unsigned>((keys[r] & at0.mask) == at0.key);
        }
        if (any == 0) {
            continue;
        }
        for (std::size_t r = block; r < stop; ++r) {
            if ((keys[r] & at0.mask) == at0.key && (next[r] & at4.mask) == at4.key &&
                RestMatches(rows, r, folded, n, plain)) {
                return r;
            }
        }
    }
    return std::nullopt;
}
