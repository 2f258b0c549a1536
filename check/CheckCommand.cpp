#include "CheckCommand.h"

#include "CheckList.h"

#include "files/AtomicFile.h"
#include "tables/Locations.h"
#include "tables/ProgramDir.h"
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
    "usage: ziplo-check IN.csv|- [OUT.csv|-]\n"
    "Fills in and checks the CAPs of a list of addresses with ZIPLO's tables.\n"
    "  IN.csv   a list with a header row: a comune column (comune, citt\xC3\xA0, localit\xC3\xA0) "
    "and,"
    " where there are, provincia, cap, indirizzo (or via) and civico; - for standard input\n"
    "  OUT.csv  where the list goes with the columns \"CAP ZIPLO\", \"Prov. ZIPLO\" and \"Esito\""
    " added; - for standard output; by default IN-checked.csv beside IN, or standard output when"
    " IN is not a regular file\n"
    "  --help     this text\n"
    "  --version  the version\n"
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
        throw CheckError("cannot read " + path.string() + ": it is a directory",
                         CheckFailure::Unreadable);
    }
    m_file = std::fopen(path.string().c_str(), "rb");
    if (m_file == nullptr) {
        throw CheckError("cannot read " + path.string() + ": " + std::strerror(errno),
                         CheckFailure::Unreadable);
    }
}

InputFile::~InputFile() {
    std::fclose(m_file);
}

fs::path CheckedListPath(const fs::path& in) {
    return in.parent_path() / (in.stem().string() + "-checked" + in.extension().string());
}

TableSource FoundTables() {
    return [](std::string_view name) -> std::optional<std::string> {
        const std::string path = TablePathFor(name, ProgramDirectory());
        std::error_code ec;
        if (!fs::exists(path, ec) || fs::is_directory(path, ec)) {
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
    for (const std::string& arg : args) {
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
    const fs::path in = fromStdin ? fs::path() : fs::absolute(positional[0], ec);
    const bool regularInput = !fromStdin && (fs::is_regular_file(in, ec) || !fs::exists(in, ec));
    fs::path out;
    bool toStdout = false;
    if (positional.size() == 2) {
        toStdout = positional[1] == "-";
        out = toStdout ? fs::path() : fs::absolute(positional[1], ec);
    } else if (regularInput) {
        out = CheckedListPath(in);
    } else {
        toStdout = true;
    }
    const std::string inName = fromStdin ? std::string("standard input") : in.string();
    const std::string outName = toStdout ? std::string("standard output") : out.string();
    if (!fromStdin && !toStdout &&
        (in.lexically_normal() == out.lexically_normal() || fs::equivalent(in, out, ec))) {
        err << "ziplo-check: " << out.string()
            << " is the input itself; the input is never overwritten, give another output\n";
        return 2;
    }
    try {
        if (!toStdout && fs::is_directory(out, ec)) {
            throw CheckError("cannot write " + out.string() + ": it is a directory");
        }
        std::optional<InputFile> input;
        if (!fromStdin) {
            input.emplace(in);
        }
        AddressChecker checker(tables);
        std::optional<AtomicFile> output;
        if (!toStdout) {
            try {
                output.emplace(out.string());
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
            summary = CheckCsv(fromStdin ? streams.In : input->File(), write, checker, progress);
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
            throw CheckError(inName + ": " + e.what());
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
