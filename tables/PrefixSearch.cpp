#include "PrefixSearch.h"

#include "CaseFold.h"
#include "RowStore.h"

std::optional<std::size_t> FindRowByPrefix(const RowStore& rows, std::string_view text) {
    text = text.substr(0, SearchTextLimit);
    if (text.empty()) {
        return std::nullopt;
    }
    const auto& upper = Cp1252UpperTable();
    unsigned char folded[SearchTextLimit];
    for (std::size_t i = 0; i < text.size(); ++i) {
        folded[i] = upper[static_cast<unsigned char>(text[i])];
    }
    const std::size_t n = text.size();
    const std::size_t count = rows.Count();
    for (std::size_t r = 0; r < count; ++r) {
        const std::string_view row = rows.Row(r);
        if (row.size() < n || upper[static_cast<unsigned char>(row[0])] != folded[0]) {
            continue;
        }
        std::size_t i = 1;
        while (i < n && upper[static_cast<unsigned char>(row[i])] == folded[i]) {
            ++i;
        }
        if (i == n) {
            return r;
        }
    }
    return std::nullopt;
}
