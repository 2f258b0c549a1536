#include "PrefixSearch.h"

#include "CaseFold.h"
#include "RowStore.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {
// Keys are tested a block at a time without branches, which the compiler turns into vector
// compares; only a block with a hit is looked at row by row.
constexpr std::size_t KeyBlock = 64;

// Whether row r, whose key matched, begins with the n folded bytes. The key settled the first
// four, provided the row has them.
bool RestMatches(const RowStore& rows, std::size_t r, const unsigned char* folded, std::size_t n,
                 bool plain) {
    const auto& upper = Cp1252UpperTable();
    if (plain) {
        // A row is followed by CR, LF or NUL, which a plain text never holds: comparing runs
        // into that byte and fails there when the row is shorter than the text, so its length
        // need not be looked up.
        const char* row = rows.RowBegin(r);
        std::size_t i = 4;
        while (i < n && upper[static_cast<unsigned char>(row[i])] == folded[i]) {
            ++i;
        }
        return i >= n;
    }
    const std::string_view row = rows.Row(r);
    if (row.size() < n) {
        return false;
    }
    for (std::size_t i = 4; i < n; ++i) {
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
    unsigned char folded[SearchTextLimit + 4] = {};
    for (std::size_t i = 0; i < n; ++i) {
        folded[i] = upper[static_cast<unsigned char>(text[i])];
    }
    const bool plain = std::none_of(
        folded, folded + n, [](unsigned char c) { return c == '\r' || c == '\n' || c == 0; });
    const std::uint32_t mask = RowStore::KeyMask(n);
    std::uint32_t want;
    std::memcpy(&want, folded, sizeof want);
    want &= mask;

    const std::span<const std::uint32_t> keys = rows.Keys();
    const std::size_t count = keys.size();
    for (std::size_t block = 0; block < count; block += KeyBlock) {
        const std::size_t stop = std::min(block + KeyBlock, count);
        unsigned any = 0;
        for (std::size_t r = block; r < stop; ++r) {
            any |= static_cast<unsigned>((keys[r] & mask) == want);
        }
        if (any == 0) {
            continue;
        }
        for (std::size_t r = block; r < stop; ++r) {
            if ((keys[r] & mask) == want && RestMatches(rows, r, folded, n, plain)) {
                return r;
            }
        }
    }
    return std::nullopt;
}
