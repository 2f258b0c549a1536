#pragma once

// ziplo-check over a whole CSV list: every row written back as it stands, with three columns
// added ("CAP ZIPLO", "Prov. ZIPLO", "Esito"), read and written a chunk at a time.

#include "AddressCheck.h"

#include "names/HeaderColumns.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct CheckSummary {
    std::size_t Rows = 0; // records after the header, blank lines not counted
    std::array<std::size_t, OutcomeCount> Counts{};
    char Separator = ';';
    std::vector<std::string> ColumnsUsed; // "comune: Città", ... (UTF-8)
};

// Called every so many rows with the rows done and the input bytes read. It may throw to stop
// the check: nothing more is handed to the output.
using CheckProgress = std::function<void(std::size_t rows, std::uint64_t bytes)>;
inline constexpr std::size_t ProgressEvery = 100'000;

// Takes the checked list's bytes, a chunk at a time.
using CheckOutput = std::function<void(std::string_view bytes)>;

// The columns a user names, by role in AddressColumn's order ("names/HeaderColumns.h"): a
// header's name or a column's number counted from 1; empty where the header's meaning finds it.
using NamedColumns = std::array<std::string, AddressColumnCount>;
// The command-line option that names each.
inline constexpr std::array<std::string_view, AddressColumnCount> ColumnOptions{
    "--comune", "--provincia", "--cap", "--indirizzo", "--civico", "--localita"};

// Checks the list read from in and hands it to out, reporting progress every progressEvery rows
// (0 taken as 1). Throws CheckError when the list has no comune column, two columns fit one
// role equally, a column named is not there, the list is UTF-16 or holds NUL bytes (all before
// anything is written), and CsvError (naming the line) when it cannot be read or split.
CheckSummary CheckCsv(std::FILE* in, const CheckOutput& out, AddressChecker& checker,
                      const CheckProgress& progress = {}, std::size_t progressEvery = ProgressEvery,
                      const NamedColumns& named = {});
