#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

class RowStore;

// Only this many characters of a search text take part.
inline constexpr std::size_t SearchTextLimit = 255;

// Index of the first row that begins with text (its first 255 characters), letter case
// ignored; none for an empty text or when no row matches. Rows are searched in list order.
std::optional<std::size_t> FindRowByPrefix(const RowStore& rows, std::string_view text);
