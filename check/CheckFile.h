#pragma once

// ziplo-check over a whole CSV list: every row written back as it stands, with three columns
// added ("CAP ZIPLO", "Prov. ZIPLO", "Esito"), read and written a chunk at a time.

#include "AddressCheck.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

struct CheckSummary {
    std::size_t Rows = 0; // records after the header, blank lines not counted
    std::array<std::size_t, OutcomeCount> Counts{};
    char Separator = ';';
    std::vector<std::string> ColumnsUsed; // "comune: Città", ...
};

// Called every so many rows with the rows done and the input bytes read.
using CheckProgress = std::function<void(std::size_t rows, std::uint64_t bytes)>;
inline constexpr std::size_t ProgressEvery = 100'000;

// Checks the list read from in and writes it to out. Throws CheckError when the list has no
// comune column or is UTF-16, CsvError when it cannot be read or split.
CheckSummary CheckCsv(std::FILE* in, std::FILE* out, AddressChecker& checker,
                      const CheckProgress& progress = {});

// Where tables are found: the user's own directory first, then the program's.
struct TableDirs {
    std::filesystem::path User;
    std::filesystem::path Program;
};

// Reads a catalogue table from the user's directory when it has one, else the program's.
TableSource TablesIn(const TableDirs& dirs);

// ziplo-check IN.csv [OUT.csv]. The paths are made absolute before locate runs (it may change
// the current directory). Returns the exit code: 0 done, 1 the check failed, 2 wrong
// arguments. Messages and the summary go to err.
int RunZiploCheck(const std::vector<std::string>& args, const std::function<TableDirs()>& locate,
                  std::ostream& err);
