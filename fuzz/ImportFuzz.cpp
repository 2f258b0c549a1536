// The street importer: any bytes give a table that the window's loader reads back row for row,
// four fields each, or an ImportError that says why. A first byte of X or P reads the rest as an
// OpenStreetMap extract, in XML or PBF, for Torino.
#include "FuzzCheck.h"

#include "ImportCity.h"
#include "OsmImport.h"
#include "StreetImport.h"

#include "names/NameKey.h"
#include "tables/RowFields.h"
#include "tables/RowStore.h"

#include <string>

namespace {
// Rows the window's loader reads back as written: four fields, a name, a CAP of five digits, the
// city's province, sorted by name.
void RequireTable(const std::string& table, std::size_t rows, std::string_view province) {
    Require(!table.empty(), "a table has rows");
    Require(table.find('\0') == std::string::npos, "no NUL ends the table early");
    RowStore store;
    store.LoadFromBytes(table);
    Require(store.Count() == rows, "every row written is read back");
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
}

const ImportCity& Torino() {
    static const ImportCity city =
        FindImportCity("Torino",
                       "MONCALIERI\t10024\tTO\t001156\r\nTORINO\t10121 10122 10123\tTO\t"
                       "001272\r\n",
                       "");
    return city;
}

void ImportExtract(std::string_view bytes, OsmFormat format) {
    OsmImportResult result;
    try {
        result = ImportOsm({{}, bytes, format}, "fuzz", Torino());
    } catch (const ImportError& e) {
        Require(e.what()[0] != '\0', "an error says why");
        return;
    }
    RequireTable(result.Table, result.Report.TableRows, "TO");
    const OsmImportReport& r = result.Osm;
    Require(r.Taken + r.WithoutPostcode + r.OtherPostcode + r.OtherCity + r.WithoutStreet ==
                r.Addresses,
            "every address is taken or left out for a reason");
    Require(r.NodeAddresses + r.WayAddresses + r.RelationAddresses == r.Addresses,
            "every address is an object read");
    Require(r.Addresses <= r.Read.Nodes + r.Read.Ways + r.Read.Relations,
            "addresses are objects read");
    Require(r.CapsWritten >= 1 && r.CapsWritten <= Torino().Caps.size(), "only the city's CAPs");
    Require(!result.Notice.empty(), "a table has its notice");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A first byte of 'M' imports for Milano, whose publisher's layout only Milano takes.
    std::string_view bytes = AsText(data, size);
    std::string_view province = "BO";
    if (!bytes.empty() && (bytes.front() == 'X' || bytes.front() == 'P')) {
        ImportExtract(bytes.substr(1), bytes.front() == 'X' ? OsmFormat::Xml : OsmFormat::Pbf);
        return 0;
    }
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
    RequireTable(result.Table, result.Report.TableRows, province);
    return 0;
}
