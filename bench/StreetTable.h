#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A street table as a city file holds it: "NAME (DESIGNATION)" TAB CAP TAB PROV TAB note,
// cp1252 with some accented names, some empty notes, CR LF, rows in alphabetical order.
// The same rows and seed always give the same bytes.
inline constexpr std::uint64_t StreetTableSeed = 0x5A49504C4F2D3031ULL;

std::string MakeStreetTable(std::size_t rows, std::uint64_t seed = StreetTableSeed);

// Writes MakeStreetTable(rows) to path; throws std::runtime_error when it cannot.
void WriteStreetTable(const std::string& path, std::size_t rows);
