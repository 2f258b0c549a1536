// The street importer: any bytes give a table that the window's loader reads back row for row,
// four fields each, or an ImportError that says why.
#include "FuzzCheck.h"

#include "StreetImport.h"

#include "names/NameKey.h"
#include "tables/RowFields.h"
#include "tables/RowStore.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A first byte of 'M' imports for Milano, whose publisher's layout only Milano takes.
    std::string_view bytes = AsText(data, size);
    std::string_view province = "BO";
    if (!bytes.empty() && bytes.front() == 'M') {
        province = "MI";
        bytes.remove_prefix(1);
    }
    ImportResult result;
    try {
        result = ImportStreets(bytes, province);
    } catch (const ImportError& e) {
        Require(e.what()[0] != '\0', "an error says why");
        return 0;
    }
    const std::string& table = result.Table;
    Require(!table.empty(), "a table has rows");
    Require(table.find('\0') == std::string::npos, "no NUL ends the table early");
    RowStore store;
    store.LoadFromBytes(table);
    Require(store.Count() == result.Report.TableRows, "every row written is read back");
    std::string_view previous;
    for (std::size_t i = 0; i < store.Count(); ++i) {
        const std::string_view row = store.Row(i);
        std::size_t tabs = 0;
        for (const char c : row) {
            tabs += c == '\t' ? 1 : 0;
        }
        Require(tabs == 3, "four fields a row");
        const RowFieldViews f = SplitRowView(row);
        Require(!f.Place.empty(), "a row names its street");
        Require(f.Cap.size() == 5 &&
                    f.Cap.find_first_not_of("0123456789") == std::string_view::npos,
                "a five-digit CAP");
        Require(f.Prov == province, "the city's province");
        Require(i == 0 || CompareNames(previous, f.Place) <= 0, "rows sorted by name");
        previous = f.Place;
    }
    return 0;
}
