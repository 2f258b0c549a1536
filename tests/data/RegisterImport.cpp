/*
 * Runs the street importer on a city's register, writing into a temporary directory, and keeps its
 * exit code, its combined output and the table loaded back from disk. RowsOf then reads all rows
 * of one place from such a table.
 */
#include "RegisterImport.h"

#include "StreetImport.h"

#include "tables/PrefixSearch.h"

#include <sstream>

std::unique_ptr<RegisterImport> RegisterImport::Of(const std::string& city,
                                                   const std::filesystem::path& csv,
                                                   const std::string& table) {
    if (!std::filesystem::is_regular_file(csv)) {
        return nullptr;
    }
    auto import = std::make_unique<RegisterImport>();
    import->Table = table;
    std::ostringstream out;
    std::ostringstream err;
    import->Code = RunImportStreets({city, csv.string()}, import->Dir.Path().string(), out, err);
    import->Report = out.str() + err.str();
    // After a failed import Rows stays empty, and the fixture's SetUp reports Code and Report.
    if (import->Code == 0) {
        import->Rows.LoadFromFile(import->TablePath());
    }
    return import;
}

std::vector<TRowFields> RowsOf(const RowStore& rows, const std::string& place) {
    std::vector<TRowFields> found;
    // The tab closes the place field, so FORLI does not match FORLIMPOPOLI.
    const std::optional<std::size_t> first = FindRowByPrefix(rows, place + "\t");
    // With no match the loop starts at the end and the result is empty.
    for (std::size_t i = first.value_or(rows.Count()); i < rows.Count(); ++i) {
        const TRowFields f = SplitRow(rows.Row(i));
        if (f.Place != place) {
            break;
        }
        found.push_back(f);
    }
    return found;
}
