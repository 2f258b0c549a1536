#include "CheckCommand.h"

#include "CheckList.h"

#include "files/AtomicFile.h"
#include "files/Paths.h"
#include "program/Locations.h"
#include "program/ProgramDir.h"
#include "text/Csv.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <ostream>
#include <system_error>

namespace fs = std::filesystem;

namespace {
constexpr std::string_view Usage =
    "usage: ziplo-check [OPTIONS] IN.csv|- [OUT.csv|-]\n"
    "Fills in and checks the CAPs of a list of addresses with ZIPLO's tables.\n"
    "  IN.csv   a list with a header row: a comune column and, where there are, the province,"
    " CAP, street, house number and a locality inside the comune, found by what their headers"
    " say (\"comune\", \"nome_comune\", \"DESCRIZIONECOMUNE\", \"sigla_provincia\","
    " \"cap\", \"indirizzo\", \"numero civico\", \"frazione\"...); - for standard input\n"
    "  OUT.csv  where the list goes with the columns \"CAP ZIPLO\", \"Prov. ZIPLO\" and \"Esito\""
    " added; - for standard output; by default IN-checked.csv beside IN, or standard output when"
    " IN is not a regular file\n"
    "  --comune COLUMN     the comune's column: its header or its number, counted from 1\n"
    "  --provincia COLUMN  the province's column\n"
    "  --cap COLUMN        the CAP's column\n"
    "  --indirizzo COLUMN  the street's column\n"
    "  --civico COLUMN     the house number's column\n"
    "  --localita COLUMN   the column of a locality inside the comune (a frazione)\n"
    "  --help              this text\n"
    "  --version           the version\n"
    "Outcomes: ok, completato, diverso, cap del comune, via richiesta, via non trovata, comune"
    " sconosciuto, ambiguo (see the manual page). The count of each goes to standard error.\n";

void Print(std::FILE* out, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), out);
    std::fflush(out);
}

} // namespace

InputFile::InputFile(const fs::path& path) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        throw CheckError("cannot read " + PathText(path) + ": it is a directory",
                         CheckFailure::Unreadable);
    }
    m_file = OpenFile(PathText(path), "rb");
    if (m_file == nullptr) {
        throw CheckError("cannot read " + PathText(path) + ": " + std::strerror(errno),
                         CheckFailure::Unreadable);
    }
}

InputFile::~InputFile() {
    std::fclose(m_file);
}

fs::path CheckedListPath(const fs::path& in) {
    fs::path name = in.stem();
    name += "-checked";
    name += in.extension();
    return in.parent_path() / name;
}

TableSource FoundTables() {
    return [](std::string_view name) -> std::optional<std::string> {
        const std::string path = TablePathFor(name, ProgramDirectory());
        std::error_code ec;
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

int RunZiploCheck(const std::vector<std::string>& args, const TableSource& tables,
                  const CheckStreams& streams) {
    std::ostream& err = *streams.Err;
    std::vector<std::string> positional;
    NamedColumns named;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A column named: "--cap 3", "--cap=CAP scuola".
        const auto option =
            std::find_if(ColumnOptions.begin(), ColumnOptions.end(), [&arg](std::string_view o) {
                return arg == o ||
                       (arg.starts_with(o) && arg.size() > o.size() && arg[o.size()] == '=');
            });
        if (option != ColumnOptions.end()) {
            const auto role = static_cast<std::size_t>(option - ColumnOptions.begin());
            std::string value;
            if (arg.size() > option->size()) {
                value = arg.substr(option->size() + 1);
            } else if (i + 1 < args.size()) {
                value = args[++i];
            }
            if (value.empty() || !named[role].empty()) {
                err << "ziplo-check: " << *option
                    << (value.empty() ? " needs a column: a header or a number counted from 1\n"
                                      : " is given twice\n")
                    << Usage;
                return 2;
            }
            named[role] = std::move(value);
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            Print(streams.Out, Usage);
            return 0;
        }
        if (arg == "--version") {
            Print(streams.Out, "ziplo-check (ZIPLO) " ZIPLO_VERSION "\n");
            return 0;
        }
        if (arg.size() > 1 && arg.front() == '-') {
            err << "ziplo-check: unknown option " << arg << "\n" << Usage;
            return 2;
        }
        positional.push_back(arg);
    }
    if (positional.empty() || positional.size() > 2 ||
        std::any_of(positional.begin(), positional.end(),
                    [](const std::string& a) { return a.empty(); })) {
        err << Usage;
        return 2;
    }
    // "-" is standard input; an input that is no regular file (a pipe, a device) gets no output
    // made beside it.
    const bool fromStdin = positional[0] == "-";
    std::error_code ec;
    const fs::path in = fromStdin ? fs::path() : fs::absolute(PathFromText(positional[0]), ec);
    const bool regularInput = !fromStdin && (fs::is_regular_file(in, ec) || !fs::exists(in, ec));
    fs::path out;
    bool toStdout = false;
    if (positional.size() == 2) {
        toStdout = positional[1] == "-";
        out = toStdout ? fs::path() : fs::absolute(PathFromText(positional[1]), ec);
    } else if (regularInput) {
        out = CheckedListPath(in);
    } else {
        toStdout = true;
    }
    const std::string inName = fromStdin ? std::string("standard input") : PathText(in);
    const std::string outName = toStdout ? std::string("standard output") : PathText(out);
    if (!fromStdin && !toStdout &&
        (in.lexically_normal() == out.lexically_normal() || fs::equivalent(in, out, ec))) {
        err << "ziplo-check: " << outName
            << " is the input itself; the input is never overwritten, give another output\n";
        return 2;
    }
    try {
        if (!toStdout && fs::is_directory(out, ec)) {
            throw CheckError("cannot write " + outName + ": it is a directory");
        }
        std::optional<InputFile> input;
        if (!fromStdin) {
            input.emplace(in);
        }
        AddressChecker checker(tables);
        std::optional<AtomicFile> output;
        if (!toStdout) {
            try {
                output.emplace(outName);
            } catch (const FileError& e) {
                throw CheckError(e.what());
            }
        }
        const std::uintmax_t size = fromStdin ? 0 : fs::file_size(in, ec);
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
        CheckSummary summary;
        try {
            summary = CheckCsv(fromStdin ? streams.In : input->File(), write, checker, progress,
                               ProgressEvery, named);
            if (output) {
                output->Commit();
            } else if (std::fflush(streams.Out) != 0) {
                throw CheckError("cannot write to standard output: " +
                                 std::string(std::strerror(errno)));
            }
        } catch (const CsvError& e) {
            throw CheckError(inName + ": " + e.what());
        } catch (const FileError& e) {
            throw CheckError(e.what());
        } catch (const CheckError& e) {
            throw CheckError(inName + ": " + e.what(), e.Failure());
        }

        std::string used;
        for (const std::string& c : summary.ColumnsUsed) {
            used += "; " + c;
        }
        err << "ziplo-check: read " << inName << " (separator \"" << summary.Separator << "\""
            << used << ")\n"
            << "rows read: " << summary.Rows << "\n";
        for (std::size_t i = 0; i < OutcomeCount; ++i) {
            err << "  " << OutcomeText(static_cast<Outcome>(i)) << ": " << summary.Counts[i]
                << "\n";
        }
        err << "written: " << outName << "\n";
        return 0;
    } catch (const CheckError& e) {
        err << "ziplo-check: " << e.what() << "\n";
        return 1;
    }
}
