#pragma once

#include <optional>
#include <string>
#include <string_view>

enum class ListMode { Locality, Street };

struct TableEntry {
    std::string_view Caption;  // as shown in the chooser
    std::string_view FileName; // bare, lower case, beside the program
    ListMode Mode;
};

inline constexpr int TableCount = 28;

// The 28 lists by the chooser's item index; nothing for any other index (-1 included).
std::optional<TableEntry> TableCatalogue(int index);

// "(%d voci)"
std::string RowCountText(long long count);
