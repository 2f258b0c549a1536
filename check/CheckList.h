#pragma once

// ziplo-check over a whole list: every row written back as it stands, with three columns added
// ("CAP ZIPLO", "Prov. ZIPLO", "Esito"), read and written a chunk at a time. A list comes as CSV
// or as a spreadsheet (.xlsx, .ods, told by its content), and goes back in its own form: CSV as
// CSV, byte for byte, a spreadsheet's sheet as an .xlsx workbook ("sheets/").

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

// The two forms a list comes in and goes back in.
enum class ListForm { Csv, Spreadsheet };

struct CheckSummary {
    std::size_t Rows = 0; // records after the header, blank lines not counted
    std::array<std::size_t, OutcomeCount> Counts{};
    char Separator = ';';
    std::vector<std::string> ColumnsUsed; // "comune: Città", ... (UTF-8)
    ListForm Form = ListForm::Csv;
    std::string Sheet;      // a spreadsheet's sheet that was read (UTF-8)
    std::size_t Sheets = 0; // the sheets of its workbook, where it says; the others are not copied
};

// What a list's first bytes say it is: a spreadsheet (a zip, whatever its name) or CSV. Reads
// them and goes back to the start; a stream that cannot go back is taken for CSV.
ListForm ListFormOf(std::FILE* in);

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

// The option that names a spreadsheet's sheet.
inline constexpr std::string_view SheetOption = "--foglio";

// Checks the list read from in and hands it to out, reporting progress every progressEvery rows
// (0 taken as 1). A spreadsheet's sheet is the one sheet names (by its name, or its number from
// 1), else its first. Throws CheckError when the list has no comune column, two columns fit one
// role equally, a column named is not there, the list is UTF-16 or holds NUL bytes, it is a
// spreadsheet that cannot be read (all before anything is written), and CsvError (naming the
// line) when a CSV list cannot be read or split.
CheckSummary CheckList(std::FILE* in, const CheckOutput& out, AddressChecker& checker,
                       const CheckProgress& progress = {},
                       std::size_t progressEvery = ProgressEvery, const NamedColumns& named = {},
                       std::string_view sheet = {});
