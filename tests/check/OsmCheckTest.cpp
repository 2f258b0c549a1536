// An OpenStreetMap extract through both programs: the importer makes Torino's table from the
// fixture, and the checker, reading that table, places every address of the fixture that the
// importer took (street and house number as OpenStreetMap writes them, no CAP) on its own CAP.
#include "AddressCheck.h"
#include "ImportCity.h"
#include "OsmFixture.h"
#include "OsmImport.h"
#include "OsmReader.h"

#include "files/AtomicFile.h"
#include "text/Cp1252.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string ProgramTable(std::string_view name) {
    return *ReadRegularFile((std::filesystem::path(ZIPLO_PROGRAM_DIR) / name).string());
}

TEST(OsmCheckTest, PlacesEveryAddressTakenOnItsOwnCap) {
    const std::string comuniCap = ProgramTable("comuni-cap.txt");
    const ImportCity torino = FindImportCity("Torino", comuniCap, ProgramTable("comuni-nomi.txt"));
    const OsmImportResult imported =
        ImportOsm({OsmFixture("pbf"), {}, OsmFormat::Pbf}, "torino.osm.pbf", torino);
    AddressChecker checker([&](std::string_view name) -> std::optional<std::string> {
        if (name == "torino.txt") {
            return imported.Table;
        }
        return ReadRegularFile((std::filesystem::path(ZIPLO_PROGRAM_DIR) / name).string());
    });

    std::size_t placed = 0;
    ReadOsmAddresses(
        {OsmFixture("osm"), {}, OsmFormat::Xml}, [&](OsmKind, const OsmAddressTags& tags) {
            const bool ours = torino.HasCap(tags.Postcode) && !tags.Street.empty() &&
                              (tags.City.empty() || torino.IsNamed(Utf8ToCp1252(tags.City).Bytes));
            if (!ours) {
                return;
            }
            // The house number in a column of its own, as a list with "civico" gives it.
            const std::string street = Utf8ToCp1252(tags.Street).Bytes;
            const std::string number = Utf8ToCp1252(tags.HouseNumber).Bytes;
            const CheckResult got = checker.Check({"Torino", "", "", street, number});
            EXPECT_EQ(got.Result, Outcome::Completed) << street << " " << number;
            EXPECT_EQ(got.Cap, tags.Postcode) << street << " " << number;
            ++placed;
        });
    EXPECT_EQ(placed, imported.Osm.Taken);
    EXPECT_EQ(placed, 18u);
}

} // namespace
