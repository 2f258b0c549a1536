/*
 * Runs one list through the checker from command line to exit code. The arguments are read into
 * column choices, a sheet and one or two operands; the operands become places with a known form
 * and printable names; two refusals follow, for an output named for the wrong form and for an
 * output that is the input. Only then are the list, the tables and the output opened, in that
 * order, and the output is committed once the whole list has passed. Failures of the check travel
 * as CheckError to the outermost function, which prints them and returns 1, while mistakes in the
 * arguments return 2 before any output is started.
 */
#include "CheckCommand.h"

#include "CheckList.h"

#include "files/AtomicFile.h"
#include "files/CommandLine.h"
#include "files/Paths.h"
#include "program/Locations.h"
#include "program/ProgramDir.h"
#include "text/Csv.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <system_error>

namespace fs = std::filesystem;

namespace {
// The option names here are written by hand, while the parser takes them from ColumnOptions and
// SheetOption, so a renamed or added option has to change in both places. The text ends with its
// own newline and its printers add none.
constexpr std::string_view Usage =
    "usage: ziplo-check [OPTIONS] IN.csv|IN.xlsx|IN.ods|- [OUT|-]\n"
    "Fills in and checks the CAPs of a list of addresses with ZIPLO's tables.\n"
    "  IN       a list with a header row, as CSV or as a spreadsheet (.xlsx, .ods: told by its"
    " content): a comune column and, where there are, the province, CAP, street, house number"
    " and a locality inside the comune, found by what their headers say (\"comune\","
    " \"nome_comune\", \"DESCRIZIONECOMUNE\", \"sigla_provincia\", \"cap\", \"indirizzo\","
    " \"numero civico\", \"frazione\"...); - for standard input\n"
    "  OUT      where the list goes with the columns \"CAP ZIPLO\", \"Prov. ZIPLO\" and"
    " \"Esito\" added, in the list's own form: CSV as CSV, a spreadsheet as an .xlsx workbook"
    " (each \"Esito\" coloured by its outcome; only the sheet checked is copied, not the"
    " workbook's other sheets); - for standard output; by default IN-checked.csv or"
    " IN-checked.xlsx beside IN, or standard output when IN is not a regular file\n"
    "  --comune COLUMN     the comune's column: its header or its number, counted from 1\n"
    "  --provincia COLUMN  the province's column\n"
    "  --cap COLUMN        the CAP's column\n"
    "  --indirizzo COLUMN  the street's column\n"
    "  --civico COLUMN     the house number's column\n"
    "  --localita COLUMN   the column of a locality inside the comune (a frazione)\n"
    "  --foglio SHEET      a spreadsheet's sheet to check: its name or its number, counted from"
    " 1 (the first by default)\n"
    "  --help              this text\n"
    "  --version           the version\n"
    "Outcomes: ok, completato, diverso, cap del comune, via richiesta, via non trovata, comune"
    " sconosciuto, ambiguo (see the manual page). The count of each goes to standard error.\n";

// A name whose extension is one of those, in any letter case.
bool NamedAs(const fs::path& path, std::initializer_list<std::string_view> extensions) {
    // The extensions passed in must be lower case and carry their dot, since only the path's side
    // is lowered: "LISTA.XLSX" gives ".xlsx" and matches. A name without an extension gives an
    // empty string and matches none of the lists used here.
    std::string extension = path.extension().string();
    // The parameter is unsigned char because std::tolower is undefined for the negative values a
    // plain char can hold, as with accented letters.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
}

void Print(std::FILE* out, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), out);
    std::fflush(out);
}

} // namespace

InputFile::InputFile(const fs::path& path) {
    std::error_code ec;
    // A directory is told apart before opening: on POSIX systems opening one for reading can
    // succeed and fail only at the first read, with a less clear message.
    if (fs::is_directory(path, ec)) {
        throw CheckError("cannot read " + PathText(path) + ": it is a directory",
                         CheckFailure::Unreadable);
    }
    m_file = OpenFile(PathText(path), "rb");
    if (m_file == nullptr) {
        throw CheckError("cannot read " + PathText(path) + ": " + std::strerror(errno),
                         CheckFailure::Unreadable);
    }
    m_form = ListFormOf(m_file);
}

InputFile::~InputFile() {
    // The file is never null here: the constructor throws when opening fails, and an object whose
    // constructor threw is not destroyed.
    std::fclose(m_file);
}

fs::path CheckedListPath(const fs::path& in, ListForm form) {
    // The += of a path joins text without a separator, so "clienti" becomes "clienti-checked" and
    // the ending follows it. Only the last extension is taken off: "clienti.2.csv" gives
    // "clienti.2-checked.csv".
    fs::path name = in.stem();
    name += "-checked";
    if (form == ListForm::Spreadsheet) {
        name += ".xlsx";
    } else if (NamedAs(in, {".xlsx", ".xlsm", ".ods", ".xls"})) {
        // CSV text under a workbook's name: its checked copy is CSV, and named so.
        name += ".csv";
    } else {
        // Any other CSV keeps its own ending, letter case included; a name without one stays
        // without, so "clienti" gives "clienti-checked".
        name += in.extension();
    }
    return in.parent_path() / name;
}

TableSource FoundTables() {
    return [](std::string_view name) -> std::optional<std::string> {
        const std::string path = TablePathFor(name, ProgramDirectory());
        std::error_code ec;
        // An absent table, or a directory of that name, is nothing, which the caller may accept; a
        // table that is there but cannot be read throws below, so that it is not taken for an
        // absent one. The error_code overloads keep the file tests themselves from throwing.
        if (!fs::exists(PathFromText(path), ec) || fs::is_directory(PathFromText(path), ec)) {
            return std::nullopt;
        }
        std::optional<std::string> bytes = ReadRegularFile(path);
        if (!bytes) {
            throw CheckError("cannot read " + path);
        }
        return bytes;
    };
}

namespace {
// What the arguments ask: the columns named and the list's places as given.
struct CheckArguments {
    // Indexed by column role, in the order of ColumnOptions. An empty text, here or in Sheet,
    // means the option was not given.
    NamedColumns Named;
    std::string Sheet;
    std::vector<std::string> Operands;
};

// The options: the columns', then the sheet's.
constexpr std::array<std::string_view, AddressColumnCount + 1> CheckOptions = [] {
    // An option's position is its meaning: the first AddressColumnCount positions are the roles
    // that index read.Named, and the one after them is the sheet. Another option put before the
    // sheet would shift that and break the test on role below.
    std::array<std::string_view, AddressColumnCount + 1> options{};
    for (std::size_t i = 0; i < AddressColumnCount; ++i) {
        options[i] = ColumnOptions[i];
    }
    options[AddressColumnCount] = SheetOption;
    return options;
}();

// The arguments read into what they ask, or the exit code when there is no list to check
// (--help, --version, a mistake, which is told).
std::optional<int> ReadCheckArguments(const std::vector<std::string>& args,
                                      const CheckStreams& streams, CheckArguments& read) {
    ToolRequest request = ReadToolArguments(
        args, CheckOptions,
        [&read](std::size_t role, std::optional<std::string> value) -> std::optional<std::string> {
            const std::string option(CheckOptions[role]);
            if (role == AddressColumnCount) {
                // Empty values are refused because emptiness marks an option not yet given:
                // accepted, one would slip past the test for a repeated option. A returned text is
                // the mistake to tell, and nullopt means the value was taken.
                if (!value || value->empty()) {
                    return option + " needs a sheet: its name or its number counted from 1";
                }
                if (!read.Sheet.empty()) {
                    return option + " is given twice";
                }
                read.Sheet = std::move(*value);
                return std::nullopt;
            }
            if (!value || value->empty()) {
                return option + " needs a column: a header or a number counted from 1";
            }
            if (!read.Named[role].empty()) {
                return option + " is given twice";
            }
            read.Named[role] = std::move(*value);
            return std::nullopt;
        });
    switch (request.What) {
    case ToolRequest::Asked::Help:
        Print(streams.Out, Usage);
        return 0;
    case ToolRequest::Asked::Version:
        Print(streams.Out, "ziplo-check (ZIPLO) " ZIPLO_VERSION "\n");
        return 0;
    case ToolRequest::Asked::Mistake:
        *streams.Err << "ziplo-check: " << request.Mistake << "\n" << Usage;
        return 2;
    case ToolRequest::Asked::Run:
        break;
    }
    // An empty operand, such as an unset shell variable in quotes, is refused here, before it
    // could be made into a path. Past this test there are one or two operands, which PlacesOf
    // relies on when it reads the first unasked.
    const std::vector<std::string>& operands = request.Operands;
    if (operands.empty() || operands.size() > 2 ||
        std::any_of(operands.begin(), operands.end(),
                    [](const std::string& a) { return a.empty(); })) {
        *streams.Err << Usage;
        return 2;
    }
    // The operands are moved only now, because the reference tested above looks into the same
    // vector.
    read.Operands = std::move(request.Operands);
    return std::nullopt;
}

// Where the list comes from and where its checked copy goes, with the names the messages give
// them.
struct ListPlaces {
    bool FromStdin = false;
    bool ToStdout = false;
    fs::path In;
    fs::path Out;
    std::string InName;
    // More than a label: when the output is a file, this text is also the path the output is
    // opened by.
    std::string OutName;
    ListForm Form = ListForm::Csv; // as its first bytes tell
    bool FormKnown = false;        // a regular file's; a stream's is told only as it is read
    bool OutNamed = false;         // given on the command line
};

// What a list file's first bytes say it is; CSV for one that cannot be opened (which is told
// when it is read).
ListForm ListFormAt(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        return ListForm::Csv;
    }
    std::FILE* file = OpenFile(PathText(path), "rb");
    if (file == nullptr) {
        return ListForm::Csv;
    }
    const ListForm form = ListFormOf(file);
    std::fclose(file);
    return form;
}

// An output named for the other form than the list's: a workbook in a file called .csv would
// open as garbage, and a CSV file called .xlsx not at all.
std::optional<std::string> OutputOfAnotherForm(const ListPlaces& places) {
    // Only a name the user chose can disagree: the default one is built from the form, and
    // standard output has no name. An input that is no regular file has no known form yet and is
    // let through.
    if (!places.FormKnown || !places.OutNamed || places.ToStdout) {
        return std::nullopt;
    }
    if (places.Form == ListForm::Spreadsheet && !NamedAs(places.Out, {".xlsx"})) {
        return places.InName + " is a spreadsheet, and its checked list is an .xlsx workbook: "
                               "name the output OUT.xlsx, or - for standard output";
    }
    // The two directions differ in strictness. A workbook must be named .xlsx, so even .ods or
    // .xlsm is refused, while CSV may have any ending but a workbook's: "out.txt" passes.
    if (places.Form == ListForm::Csv && NamedAs(places.Out, {".xlsx", ".xlsm", ".ods", ".xls"})) {
        return places.InName + " is CSV, and its checked list is CSV too: name the output "
                               "OUT.csv";
    }
    return std::nullopt;
}

// "-" is standard input; an input that is no regular file (a pipe, a device) gets no output
// made beside it.
ListPlaces PlacesOf(const std::vector<std::string>& operands) {
    ListPlaces places;
    places.FromStdin = operands[0] == "-";
    std::error_code ec;
    if (!places.FromStdin) {
        places.In = fs::absolute(PathFromText(operands[0]), ec);
    }
    // A path that does not exist counts as regular, so that a mistyped name gets a default output
    // and then fails on opening the input, instead of being treated as a pipe whose list goes to
    // standard output.
    const bool regularInput =
        !places.FromStdin && (fs::is_regular_file(places.In, ec) || !fs::exists(places.In, ec));
    if (!places.FromStdin && fs::is_regular_file(places.In, ec)) {
        places.Form = ListFormAt(places.In);
        places.FormKnown = true;
    }
    if (operands.size() == 2) {
        places.OutNamed = true;
        places.ToStdout = operands[1] == "-";
        if (!places.ToStdout) {
            places.Out = fs::absolute(PathFromText(operands[1]), ec);
        }
    } else if (regularInput) {
        places.Out = CheckedListPath(places.In, places.Form);
    } else {
        places.ToStdout = true;
    }
    places.InName = places.FromStdin ? std::string("standard input") : PathText(places.In);
    places.OutName = places.ToStdout ? std::string("standard output") : PathText(places.Out);
    return places;
}

// Compares the names first, which also works when neither file exists: "/dati/./a.csv" and
// "/dati/a.csv" are equal once normalised. fs::equivalent then finds one file under two names,
// such as a link, and with an error_code it gives false when the output is not there yet.
bool OutputIsInput(const ListPlaces& places) {
    std::error_code ec;
    return !places.FromStdin && !places.ToStdout &&
           (places.In.lexically_normal() == places.Out.lexically_normal() ||
            fs::equivalent(places.In, places.Out, ec));
}

// Checks the list into its checked copy, which is written whole or not at all. Every failure is
// a CheckError in the command's words: the list's own (unreadable, not CSV, no comune column...)
// name the list.
CheckSummary CheckListAt(const ListPlaces& places, const CheckArguments& read,
                         const TableSource& tables, const CheckStreams& streams) {
    std::error_code ec;
    if (!places.ToStdout && fs::is_directory(places.Out, ec)) {
        throw CheckError("cannot write " + places.OutName + ": it is a directory");
    }
    // Left empty for standard input, whose stream belongs to the caller: InputFile closes what it
    // holds.
    std::optional<InputFile> input;
    if (!places.FromStdin) {
        input.emplace(places.In);
    }
    // Made after the input is opened and before the output, so a list that cannot be read or a
    // missing comuni table ends the run with no output begun.
    AddressChecker checker(tables);
    std::optional<AtomicFile> output;
    if (!places.ToStdout) {
        try {
            // This has its own handler because it stands outside the try block below; the message
            // goes out without the list's name, since the failure is the output's.
            output.emplace(places.OutName);
        } catch (const FileError& e) {
            throw CheckError(e.what());
        }
    }
    std::ostream& err = *streams.Err;
    // Zero stands for an unknown size, and file_size gives the largest value when it fails. The
    // progress line leaves out the percentage for both, which also avoids dividing by zero;
    // otherwise 512 bytes of 2048 print as 25%.
    const std::uintmax_t size = places.FromStdin ? 0 : fs::file_size(places.In, ec);
    const auto progress = [&](std::size_t rows, std::uint64_t bytes) {
        err << "ziplo-check: " << rows << " rows checked";
        if (size > 0 && size != static_cast<std::uintmax_t>(-1)) {
            err << " (" << bytes * 100 / size << "%)";
        }
        err << "\n" << std::flush;
    };
    const auto write = [&](std::string_view bytes) {
        if (output) {
            output->Write(bytes);
        } else if (std::fwrite(bytes.data(), 1, bytes.size(), streams.Out) != bytes.size()) {
            throw CheckError("cannot write to standard output: " +
                             std::string(std::strerror(errno)));
        }
    };
    try {
        CheckSummary summary = CheckList(places.FromStdin ? streams.In : input->File(), write,
                                         checker, progress, ProgressEvery, read.Named, read.Sheet);
        if (output) {
            // Reached only when CheckList has returned, so an exception on the way leaves the
            // output uncommitted. It stays inside the try block so that a FileError from it is
            // turned into a CheckError too.
            output->Commit();
        } else if (std::fflush(streams.Out) != 0) {
            // The bytes written may still sit in the stream's buffer, so a full disk or a closed
            // pipe can show only at this flush; without the test the run would report success.
            throw CheckError("cannot write to standard output: " +
                             std::string(std::strerror(errno)));
        }
        return summary;
    } catch (const CsvError& e) {
        throw CheckError(places.InName + ": " + e.what());
    } catch (const FileError& e) {
        throw CheckError(e.what());
    } catch (const CheckError& e) {
        // Rethrown with the list's name in front and the same CheckFailure, so a caller can still
        // tell the kind of failure without reading the text.
        throw CheckError(places.InName + ": " + e.what(), e.Failure());
    }
}

void PrintSummary(std::ostream& err, const CheckSummary& summary, const ListPlaces& places) {
    std::string used;
    for (const std::string& c : summary.ColumnsUsed) {
        // Each column brings its own leading "; ", so the list follows the separator or sheet
        // inside the same bracket and adds nothing when it is empty.
        used += "; " + c;
    }
    err << "ziplo-check: read " << places.InName;
    if (summary.Form == ListForm::Spreadsheet) {
        err << " (sheet \"" << summary.Sheet << "\"";
        if (summary.Sheets > 1) {
            err << " of " << summary.Sheets << "; the other sheets are not copied";
        }
    } else {
        err << " (separator \"" << summary.Separator << "\"";
    }
    err << used << ")\n"
        << "rows read: " << summary.Rows << "\n";
    // The index serves as both outcome and counter, so Outcome must keep counting from 0 without
    // gaps and OutcomeCount must grow with it. Outcomes with a count of zero are printed too.
    for (std::size_t i = 0; i < OutcomeCount; ++i) {
        err << "  " << OutcomeText(static_cast<Outcome>(i)) << ": " << summary.Counts[i] << "\n";
    }
    err << "written: " << places.OutName << "\n";
}
} // namespace

int RunZiploCheck(const std::vector<std::string>& args, const TableSource& tables,
                  const CheckStreams& streams) {
    CheckArguments read;
    if (const std::optional<int> exit = ReadCheckArguments(args, streams, read)) {
        return *exit;
    }
    const ListPlaces places = PlacesOf(read.Operands);
    if (const std::optional<std::string> mistake = OutputOfAnotherForm(places)) {
        *streams.Err << "ziplo-check: " << *mistake << "\n";
        return 2;
    }
    if (OutputIsInput(places)) {
        *streams.Err << "ziplo-check: " << places.OutName
                     << " is the input itself; the input is never overwritten, give another "
                        "output\n";
        return 2;
    }
    try {
        // The check is an argument of the call, so it finishes, commit included, before the first
        // line of the summary is printed; a failed check prints its message and no summary. The
        // summary goes to the error stream, which keeps it out of a list sent to standard output.
        PrintSummary(*streams.Err, CheckListAt(places, read, tables, streams), places);
        return 0;
    } catch (const CheckError& e) {
        *streams.Err << "ziplo-check: " << e.what() << "\n";
        return 1;
    }
}
