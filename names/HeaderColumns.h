#pragma once

// Finds a list's columns by their headers' name keys ("N. Civico" is NCIVICO, "Città" CITTA).

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t NoColumn = static_cast<std::size_t>(-1);

struct ColumnRole {
    std::string_view Name;                  // what the column is for, for the report
    std::span<const std::string_view> Keys; // header keys, the most specific first
};

// For each role in turn, the first header whose key is the role's first key, else its second...
// among the columns no earlier role took; NoColumn when none. headers are cp1252.
std::vector<std::size_t> FindColumns(const std::vector<std::string>& headers,
                                     std::span<const ColumnRole> roles);

// For each role whose column was found, "role: header" (UTF-8), in the roles' order, for a report.
void AddColumnsUsed(const std::vector<std::string>& headers, std::span<const ColumnRole> roles,
                    const std::vector<std::size_t>& columns, std::vector<std::string>& used);

// The headers (cp1252) in UTF-8, one after another: "a, b, c", for a message.
std::string HeaderList(const std::vector<std::string>& headers);

// The keys of a role, one after another: "a, b, c", for a message.
std::string KeyList(std::span<const std::string_view> keys);
