/*
 * Carries out the ziplo-import-streets command, from its arguments to its exit code. The input's
 * file name decides the path taken: an OpenStreetMap extract goes through ImportExtract, anything
 * else through ImportRegister. Both check the output directory first, build the whole table in
 * memory, write it and then print a report. Failures on the way are thrown as ImportError, with
 * file-writing errors turned into it, and RunImportStreets catches them in one place.
 */
#include "StreetImport.h"

#include "ImportCity.h"
#include "OsmImport.h"
#include "OsmReader.h"

#include "files/AtomicFile.h"
#include "files/CommandLine.h"
#include "files/Paths.h"
#include "program/Locations.h"
#include "program/ProgramDir.h"
#include "tables/Catalogue.h"

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <system_error>

namespace {
#ifdef _WIN32
// A macro rather than a constant, because Usage joins it to its neighbours by string-literal
// concatenation. It is undefined again right after that.
#define ZIPLO_USER_TABLES "%APPDATA%\\ziplo"
#else
#define ZIPLO_USER_TABLES "$XDG_DATA_HOME/ziplo"
#endif
constexpr std::string_view Options[] = {"--out"};
constexpr std::string_view Usage =
    "usage: ziplo-import-streets [--out DIR] CITY FILE.csv\n"
    "       ziplo-import-streets [--out DIR] CITY FILE.osm.pbf|FILE.osm|FILE.osm.bz2\n"
    "  CITY      a city of the chooser, by its name (\"Roma\", \"La Spezia\") or its table's\n"
    "            name (\"laspezia\"); from an OpenStreetMap extract, any comune too\n"
    "            (\"Alessandria\", \"Samone (TO)\")\n"
    "  FILE.csv  the city's street list or house-number register\n"
    "  FILE.osm.pbf, FILE.osm, FILE.osm.bz2\n"
    "            an OpenStreetMap extract that holds the city (a region's, from a mirror)\n"
    "  --out DIR where the table goes (default: beside this program;\n"
    "            for an installed ZIPLO, your own tables in " ZIPLO_USER_TABLES ")\n";
#undef ZIPLO_USER_TABLES

std::string ReadInput(const std::string& path) {
    std::error_code ec;
    // The error_code overload reports a failed query as false instead of throwing, so a path that
    // cannot be examined falls through to the read below and its message. The value of ec itself
    // is not looked at.
    if (std::filesystem::is_directory(PathFromText(path), ec)) {
        throw ImportError("cannot read " + path + ": it is a directory");
    }
    std::optional<std::string> bytes = ReadRegularFile(path);
    if (!bytes) {
        // ReadRegularFile gives no reason for an empty result, so a second query tells a path that
        // exists but cannot be read from one that is not there.
        throw ImportError("cannot read " + path +
                          (std::filesystem::exists(PathFromText(path), ec) ? ": not a readable file"
                                                                           : ": no such file"));
    }
    // Dereferencing the optional gives an lvalue, so without the move the whole file would be
    // copied on return.
    return std::move(*bytes);
}

// One of the tables beside the program (a user's own first), which an extract's import needs.
std::string ReadProgramTable(std::string_view name, std::string_view why) {
    const std::string path = TablePathFor(name, ProgramDirectory());
    std::optional<std::string> bytes = ReadRegularFile(path);
    if (!bytes) {
        throw ImportError("cannot read " + path + ", " + std::string(why));
    }
    return std::move(*bytes);
}

// An OpenStreetMap extract made into the city's table, with its notice beside it.
int ImportExtract(const std::string& cityName, const std::string& path, OsmFormat format,
                  const std::filesystem::path& outDir, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    // Checked before the tables and the extract are read, so that a mistyped --out fails at once
    // and not after a long import.
    if (!std::filesystem::is_directory(outDir, ec)) {
        throw ImportError("no directory " + PathText(outDir) + " to write the table in");
    }
    // The two tables are temporaries that live until this statement ends, long enough for the
    // string_view parameters. The ImportCity that comes back owns its strings, so nothing points
    // into them afterwards.
    const ImportCity city = FindImportCity(
        cityName, ReadProgramTable("comuni-cap.txt", "which gives each comune's CAPs"),
        ReadProgramTable("comuni-nomi.txt", "which gives the comuni's other names"));
    const std::filesystem::path input = PathFromText(path);
    if (std::filesystem::is_directory(input, ec)) {
        throw ImportError("cannot read " + path + ": it is a directory");
    }
    // Opening a stream here and dropping it tests that the file can be read, so an unreadable
    // extract gets the same wording as in ReadInput.
    if (!std::filesystem::is_regular_file(input, ec) || !std::ifstream(input, std::ios::binary)) {
        throw ImportError(
            "cannot read " + path +
            (std::filesystem::exists(input, ec) ? ": not a readable file" : ": no such file"));
    }
    // The notice names the extract by its last path component, which keeps the user's directories
    // out of a file meant to travel with the table. Error messages and the report use the full
    // path.
    const std::string fileName = PathText(input.filename());
    OsmImportResult result;
    try {
        result = ImportOsm({path, {}, format}, fileName, city);
    } catch (const ImportError& e) {
        throw ImportError(path + ": " + e.what());
    }
    // Both files refused before either changes; the notice follows its table.
    const std::filesystem::path target = outDir / PathFromText(city.FileName);
    // The stem drops the extension: a table "regcal.txt" gets the notice "regcal-NOTICE.md".
    const std::filesystem::path notice = outDir / (PathText(target.stem()) + "-NOTICE.md");
    try {
        AtomicFile table(PathText(target));
        AtomicFile noticeFile(PathText(notice));
        table.Write(result.Table);
        noticeFile.Write(result.Notice);
        table.Commit();
        noticeFile.Commit();
    } catch (const FileError& e) {
        throw ImportError(e.what());
    }
    // Printed after both commits, so the report names files that are already in place.
    out << OsmReportText(result, city, path, PathText(target), PathText(notice));
    const std::string warning = OsmWarningText(result, city);
    // An empty text means there is nothing to warn of. A warning goes to err and leaves the exit
    // code at 0, since the table has been written.
    if (!warning.empty()) {
        err << "ziplo-import-streets: warning: " << warning << "\n";
    }
    return 0;
}
// What a register's import did, as the command tells it.
std::string RegisterReportText(const ImportReport& r, const std::string& csvPath,
                               const std::string& target) {
    std::ostringstream out;
    std::string used;
    for (const std::string& c : r.ColumnsUsed) {
        used += (used.empty() ? "" : ", ") + c;
    }
    // The total printed in front of the breakdown. A new reason for skipping a row has to be added
    // both here and to the list below, or the parts no longer add up.
    const std::size_t skipped =
        r.SkippedNoCap + r.SkippedNoName + r.SkippedShort + r.SkippedGenericCap;
    out << "read " << csvPath << " (" << r.EncodingText() << ", separator \"" << r.Separator
        << "\"; " << used << ")\n";
    if (!r.Layout.empty()) {
        out << "layout: " << r.Layout << "\n";
    }
    out << "rows read: " << r.RowsRead << "\n"
        << "streets written: " << r.Streets << " in " << r.TableRows
        << " rows (one per street and CAP) to " << target << "\n"
        << "rows skipped: " << skipped << " (without a five-digit CAP: " << r.SkippedNoCap
        << ", without a street name: " << r.SkippedNoName
        << ", with too few fields: " << r.SkippedShort;
    // GenericCap is set when a known layout was recognised, so for other lists this part of the
    // breakdown is left out.
    if (!r.GenericCap.empty()) {
        out << ", with the generic CAP " << r.GenericCap << ": " << r.SkippedGenericCap;
    }
    out << ")\n";
    if (r.PaddedCaps > 0) {
        out << "CAPs of three or four digits given their leading zeros: " << r.PaddedCaps << "\n";
    }
    if (r.CompletedCaps > 0) {
        out << "CAPs of three digits completed with " << r.CapPrefix << ": " << r.CompletedCaps
            << "\n";
    }
    if (!r.DesignationCodes.empty()) {
        std::string codes;
        for (const auto& [code, designation] : r.DesignationCodes) {
            codes += (codes.empty() ? "" : ", ") + code + " " + designation;
        }
        out << "designation codes written out: " << codes << "\n";
    }
    if (!r.UnknownCodes.empty()) {
        std::string codes;
        for (const auto& [code, rows] : r.UnknownCodes) {
            // The opening quote belongs to the separator: the first entry starts with a quote,
            // later ones with a comma, a blank and a quote. Code ABC on one row and XYZ on three
            // give "ABC" (1 row), "XYZ" (3 rows).
            codes += (codes.empty() ? "\"" : ", \"") + code + "\" (" + std::to_string(rows) +
                     (rows == 1 ? " row)" : " rows)");
        }
        out << "designation codes not known, written as they stand: " << codes << "\n";
    }
    if (r.Approximated > 0) {
        out << "characters written in their nearest cp1252 form: " << r.Approximated << "\n";
    }
    return out.str();
}

// A city's street list or house-number register made into its table.
int ImportRegister(const std::string& cityName, const std::string& csvPath,
                   const std::filesystem::path& outDir, std::ostream& out) {
    // A register can be imported for catalogue cities alone, because both the province and the
    // table's file name come from the catalogue entry.
    const std::optional<int> city = FindCatalogueCity(cityName);
    if (!city) {
        throw ImportError("unknown city \"" + cityName + "\"; the cities are " + CityCaptions());
    }
    const TableEntry entry = *TableCatalogue(*city);
    std::error_code ec;
    if (!std::filesystem::is_directory(outDir, ec)) {
        throw ImportError("no directory " + PathText(outDir) + " to write the table in");
    }
    const std::string bytes = ReadInput(csvPath);
    ImportResult result;
    try {
        // The province goes along so that a list in a publisher's layout can be refused when it
        // belongs to a city of another province.
        result = ImportStreets(bytes, entry.Province);
    } catch (const ImportError& e) {
        throw ImportError(csvPath + ": " + e.what());
    }
    const std::string target = PathText(outDir / std::string(entry.FileName));
    try {
        // Reached when the whole import has succeeded, so a list that is refused leaves an earlier
        // table as it was.
        ReplaceFile(target, result.Table);
    } catch (const FileError& e) {
        throw ImportError(e.what());
    }
    out << RegisterReportText(result.Report, csvPath, target);
    return 0;
}
} // namespace

// Returns 0 for a finished import, for help and for the version, 1 when an import fails, and 2 for
// a command line that cannot be used. Exceptions other than ImportError pass through to the
// caller.
int RunImportStreets(const std::vector<std::string>& args, const std::string& tablesDir,
                     std::ostream& out, std::ostream& err) {
    // The default directory; the callback below replaces it when --out is given.
    std::filesystem::path outDir = PathFromText(tablesDir);
    const ToolRequest request = ReadToolArguments(
        args, Options,
        [&outDir](std::size_t, std::optional<std::string> dir) -> std::optional<std::string> {
            // A returned text is the complaint to show the user, and nullopt accepts the option.
            // The index parameter is unnamed because --out is the one option there is.
            if (!dir) {
                return "--out needs a directory";
            }
            outDir = PathFromText(*dir);
            return std::nullopt;
        });
    switch (request.What) {
    case ToolRequest::Asked::Help:
        out << Usage;
        return 0;
    case ToolRequest::Asked::Version:
        out << "ziplo-import-streets (ZIPLO) " ZIPLO_VERSION "\n";
        return 0;
    case ToolRequest::Asked::Mistake:
        err << "ziplo-import-streets: " << request.Mistake << "\n" << Usage;
        return 2;
    case ToolRequest::Asked::Run:
        break;
    }
    // A city of two words has to be quoted: La Spezia list.csv without quotes arrives as three
    // operands and ends here.
    if (request.Operands.size() != 2) {
        err << Usage;
        return 2;
    }
    const std::string& cityName = request.Operands[0];
    const std::string& path = request.Operands[1];
    try {
        // The name's ending decides, not the content, so a file called list.txt is read as a
        // register.
        if (const std::optional<OsmFormat> format = OsmFormatOf(path)) {
            return ImportExtract(cityName, path, *format, outDir, out, err);
        }
        return ImportRegister(cityName, path, outDir, out);
    } catch (const ImportError& e) {
        err << "ziplo-import-streets: " << e.what() << "\n";
        return 1;
    }
}
