#pragma once

// The ziplo-check command: arguments in, the checked list out, an exit code back.

#include "AddressCheck.h"
#include "CheckList.h"

#include <cstdio>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

// Reads a catalogue table the way every program finds one: the user's own first, then the one
// beside the program (program/Locations.h). Throws CheckError for one that cannot be read.
TableSource FoundTables();

// Where a list's checked copy goes unless told: beside it, "-checked" added to its name
// (clienti.csv gives clienti-checked.csv), a spreadsheet's as .xlsx (clienti.ods gives
// clienti-checked.xlsx).
std::filesystem::path CheckedListPath(const std::filesystem::path& in,
                                      ListForm form = ListForm::Csv);

// A list opened for reading. Throws CheckError (CheckFailure::Unreadable) for a directory or a
// file that cannot be opened.
class InputFile {
public:
    explicit InputFile(const std::filesystem::path& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    std::FILE* File() const { return m_file; }
    // What its first bytes say it is.
    ListForm Form() const { return m_form; }

private:
    std::FILE* m_file = nullptr;
    ListForm m_form = ListForm::Csv;
};

// The program's streams: the list may come from standard input and go to standard output ("-").
struct CheckStreams {
    std::FILE* In = nullptr;
    std::FILE* Out = nullptr;
    std::ostream* Err = nullptr; // messages and the summary
};

// ziplo-check [--comune|--provincia|--cap|--indirizzo|--civico|--localita COLUMN]...
// [--foglio SHEET] IN.csv|IN.xlsx|IN.ods|- [OUT|-], --help, --version. Returns the exit code: 0
// done, 1 the check failed (a column named is not in the list among the reasons), 2 wrong
// arguments.
int RunZiploCheck(const std::vector<std::string>& args, const TableSource& tables,
                  const CheckStreams& streams);
