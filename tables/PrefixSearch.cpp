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
            if ((keys[r] & mask) != want) {
                continue;
            }
            // The key settled the first four bytes, provided the row is long enough to have
            // them.
            const std::string_view row = rows.Row(r);
            if (row.size() < n) {
                continue;
            }
            std::size_t i = 4;
            while (i < n && upper[static_cast<unsigned char>(row[i])] == folded[i]) {
                ++i;
            }
            if (i >= n) {
                return r;
            }
        }
    }
    return std::nullopt;
}
