#include "RegisterImport.h"

#include "StreetImport.h"

#include "tables/PrefixSearch.h"

#include <cstdlib>
#include <sstream>

std::filesystem::path SharedDataFile(const std::string& relative) {
    const char* shared = std::getenv("ZIPLO_SHARED_DIR");
    const std::filesystem::path dir = shared != nullptr ? shared : ZIPLO_SOURCE_SHARED_DIR;
    return dir / relative;
}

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
    if (import->Code == 0) {
        import->Rows.LoadFromFile(import->TablePath());
    }
    return import;
}

std::vector<TRowFields> RegisterImport::RowsOf(const std::string& place) const {
    std::vector<TRowFields> found;
    const std::optional<std::size_t> first = FindRowByPrefix(Rows, place + "\t");
    for (std::size_t i = first.value_or(Rows.Count()); i < Rows.Count(); ++i) {
        const TRowFields f = SplitRow(Rows.Row(i));
        if (f.Place != place) {
            break;
        }
        found.push_back(f);
    }
    return found;
}
