#include "CheckCommand.h"

#include "CheckList.h"

#include "files/AtomicFile.h"
#include "tables/Locations.h"
#include "tables/ProgramDir.h"
#include "text/Csv.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <system_error>

namespace fs = std::filesystem;

namespace {
constexpr std::string_view Usage =
    "usage: ziplo-check IN.csv [OUT.csv]\n"
    "  IN.csv   a list of addresses with a header row: a comune column (comune, citt\xC3\xA0,"
    " localit\xC3\xA0) and, where there are, provincia, cap, indirizzo (or via) and civico\n"
    "  OUT.csv  where the list goes with the columns \"CAP ZIPLO\", \"Prov. ZIPLO\" and \"Esito\""
    " added (default: IN-checked.csv beside IN)\n";

class InputFile {
public:
    explicit InputFile(const fs::path& path) {
        std::error_code ec;
        if (fs::is_directory(path, ec)) {
            throw CheckError("cannot read " + path.string() + ": it is a directory");
        }
        m_file = std::fopen(path.string().c_str(), "rb");
        if (m_file == nullptr) {
            throw CheckError("cannot read " + path.string() + ": " + std::strerror(errno));
        }
    }
    ~InputFile() { std::fclose(m_file); }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    std::FILE* File() const { return m_file; }

private:
    std::FILE* m_file = nullptr;
};
} // namespace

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
                  std::ostream& err) {
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            err << Usage;
            return 0;
        }
        if (arg.size() > 1 && arg.front() == '-') {
            err << "ziplo-check: unknown option " << arg << "\n" << Usage;
            return 2;
        }
    }
    if (args.empty() || args.size() > 2 || args[0].empty() ||
        (args.size() == 2 && args[1].empty())) {
        err << Usage;
        return 2;
    }
    std::error_code ec;
    const fs::path in = fs::absolute(args[0], ec);
    fs::path out;
    if (args.size() == 2) {
        out = fs::absolute(args[1], ec);
    } else {
        out = in.parent_path() / (in.stem().string() + "-checked" + in.extension().string());
    }
    if (in.lexically_normal() == out.lexically_normal() || fs::equivalent(in, out, ec)) {
        err << "ziplo-check: " << out.string()
            << " is the input itself; the input is never overwritten, give another output\n";
        return 2;
    }
    try {
        if (fs::is_directory(out, ec)) {
            throw CheckError("cannot write " + out.string() + ": it is a directory");
        }
        const InputFile input(in);
        AddressChecker checker(tables);
        AtomicFile output = [&] {
            try {
                return AtomicFile(out.string());
            } catch (const FileError& e) {
                throw CheckError(e.what());
            }
        }();
        const std::uintmax_t size = fs::file_size(in, ec);
        const auto progress = [&](std::size_t rows, std::uint64_t bytes) {
            err << "ziplo-check: " << rows << " rows checked";
            if (size > 0 && size != static_cast<std::uintmax_t>(-1)) {
                err << " (" << bytes * 100 / size << "%)";
            }
            err << "\n" << std::flush;
        };
        CheckSummary summary;
        try {
            summary = CheckCsv(
                input.File(), [&](std::string_view bytes) { output.Write(bytes); }, checker,
                progress);
            output.Commit();
        } catch (const CsvError& e) {
            throw CheckError(in.string() + ": " + e.what());
        } catch (const FileError& e) {
            throw CheckError(e.what());
        } catch (const CheckError& e) {
            throw CheckError(in.string() + ": " + e.what());
        }

        std::string used;
        for (const std::string& c : summary.ColumnsUsed) {
            used += "; " + c;
        }
        err << "ziplo-check: read " << in.string() << " (separator \"" << summary.Separator << "\""
            << used << ")\n"
            << "rows read: " << summary.Rows << "\n";
        for (std::size_t i = 0; i < OutcomeCount; ++i) {
            err << "  " << OutcomeText(static_cast<Outcome>(i)) << ": " << summary.Counts[i]
                << "\n";
        }
        err << "written: " << out.string() << "\n";
        return 0;
    } catch (const CheckError& e) {
        err << "ziplo-check: " << e.what() << "\n";
        return 1;
    }
}
