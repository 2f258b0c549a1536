// Imports the real house-number register of Bologna (40,235 house numbers) when the shared
// data folder is present, checks streets looked up by hand in the CSV, and that the table the
// repository ships is what today's importer makes. The shipped table is checked beside the
// program always.
#include "RegisterImport.h"
#include "TempDir.h"

#include "names/NameKey.h"

#include "tables/PrefixSearch.h"
#include "tables/RowFields.h"
#include "tables/RowStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using testing::HasSubstr;

std::filesystem::path BolognaCsv() {
    return SharedDataFile("data/bologna-civici.csv");
}

// Compile-time traits that RegisterImportTest takes as its Register. City is handed to the
// importer as its first argument, Prov must match the province in the second address line, and
// Table is the file name looked for both in the importer's output directory and in the source data
// directory.
struct BolognaRegister {
    static constexpr const char* City = "Bologna";
    static constexpr const char* Prov = "BO";
    static constexpr const char* Table = "bologna.txt";
    static std::filesystem::path Csv() { return BolognaCsv(); }
};
using BolognaImportTest = RegisterImportTest<BolognaRegister>;

// The counts tie together: 1809 rows for 1741 streets leaves 68 rows beyond the first of each
// street, and these come from streets that lie in several CAPs, which get one row for each CAP.
TEST_F(BolognaImportTest, ReportsTheCounts) {
    EXPECT_THAT(s_import->Report, HasSubstr("rows read: 40235\n"));
    EXPECT_THAT(s_import->Report, HasSubstr("streets written: 1741 in 1809 rows"));
    EXPECT_THAT(s_import->Report,
                HasSubstr("rows skipped: 2 (without a five-digit CAP: 2, without a "
                          "street name: 0, with too few fields: 0)"));
    // Counts the rows of the table as loaded back, so a row lost while writing or loading shows up
    // even when the report is right.
    EXPECT_EQ(s_import->Rows.Count(), 1809u);
}

// For a street with a single CAP the fourth field holds the districts, joined with a comma and a
// space. House-number runs would add nothing there, as every number has the same code.
TEST_F(BolognaImportTest, StreetInOneCapCarriesItsDistricts) {
    // 67 house numbers, all 40121, in the districts Porto and San Vitale.
    EXPECT_THAT(RowsOf("INDIPENDENZA (VIA DELL')"),
                testing::ElementsAre(
                    TRowFields{"INDIPENDENZA (VIA DELL')", "40121", "BO", "Porto, San Vitale"}));
    EXPECT_THAT(RowsOf("MAGGIORE (PIAZZA)"),
                testing::ElementsAre(
                    TRowFields{"MAGGIORE (PIAZZA)", "40124", "BO", "Santo Stefano, Saragozza"}));
    EXPECT_THAT(RowsOf("CASTELL'ARIENTI (LOCALIT\xC0)"),
                testing::ElementsAre(
                    TRowFields{"CASTELL'ARIENTI (LOCALIT\xC0)", "40141", "BO", "Santo Stefano"}));
}

// Each CAP gets its own row, in ascending order, and the fourth field lists runs of odd (disp.)
// and even (pari) numbers instead of districts. In NICOLO' DELL'ABATE the odd numbers 13 and 15
// belong to 40134, so 11 and 25 stay apart in the row of 40133, while 22 and 24 are neighbouring
// even numbers and join as 22-24.
TEST_F(BolognaImportTest, StreetOverSeveralCapsCarriesItsHouseNumberRuns) {
    // Odd 1-309 and even 2-232 are 40133; odd 311-487 and even 234-360 are 40132.
    EXPECT_THAT(
        RowsOf("EMILIA PONENTE (VIA)"),
        testing::ElementsAre(
            TRowFields{"EMILIA PONENTE (VIA)", "40132", "BO", "disp. 311-487; pari 234-360"},
            TRowFields{"EMILIA PONENTE (VIA)", "40133", "BO", "disp. 1-309; pari 2-232"}));
    // 11, 22, 24, 25 are 40133; 13 and 15 are 40134.
    EXPECT_THAT(
        RowsOf("NICOLO' DELL'ABATE (VIA)"),
        testing::ElementsAre(
            TRowFields{"NICOLO' DELL'ABATE (VIA)", "40133", "BO", "disp. 11, 25; pari 22-24"},
            TRowFields{"NICOLO' DELL'ABATE (VIA)", "40134", "BO", "disp. 13-15"}));
}

// The number with CAP 0 is dropped by itself and does not count as a second CAP. The street
// therefore still lies in one CAP and shows its district, not its runs.
TEST_F(BolognaImportTest, HouseNumberWithoutCapLeavesTheStreetsOtherNumbers) {
    // VIA POMPEO SCIPIONE DOLFI: eight numbers in 40122 and one with CAP 0.
    EXPECT_THAT(
        RowsOf("POMPEO SCIPIONE DOLFI (VIA)"),
        testing::ElementsAre(TRowFields{"POMPEO SCIPIONE DOLFI (VIA)", "40122", "BO", "Porto"}));
}

// DELL' and DEL move into the brackets behind the designation, so the row sorts under the main
// word, and composing the line puts them back in front, with no space after an apostrophe. DE' is
// treated as part of the name.
TEST_F(BolognaImportTest, RowsComposeTheAddressAsWritten) {
    const std::vector<std::pair<std::string, std::string>> streets{
        {"INDIPENDENZA (VIA DELL')", "VIA DELL'INDIPENDENZA"},
        {"CARRACCI (VIA DE')", ""}, // must not exist: DE' stays with the name
        {"DE' CARRACCI (VIA)", "VIA DE' CARRACCI"},
        {"GIOSUE' CARDUCCI (PIAZZA)", "PIAZZA GIOSUE' CARDUCCI"},
        {"FAGGIOLO (VIA DEL)", "VIA DEL FAGGIOLO"},
        {"LA CASTIGLIA", "LA CASTIGLIA"}};
    ExpectAddressLines(streets);
}

// Any change to the importer that alters its output makes this fail until the table in the source
// data directory is generated again.
TEST_F(BolognaImportTest, CommittedTableIsWhatTheImporterMakes) {
    ExpectCommittedTable();
}

TEST_F(BolognaImportTest, RowsAreSortedAndWellFormed) {
    // The last line end is checked on the file's raw bytes, because the loop below sees only rows
    // already split into fields.
    const std::string bytes = ReadWholeFile(s_import->TablePath());
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    for (std::size_t i = 0; i < s_import->Rows.Count(); ++i) {
        const TRowFields f = SplitRow(s_import->Rows.Row(i));
        EXPECT_FALSE(f.Place.empty()) << i;
        EXPECT_EQ(f.Cap.size(), 5u) << i;
        EXPECT_EQ(f.Prov, "BO") << i;
        EXPECT_EQ(f.Extra.find('\t'), std::string::npos) << i;
        if (i > 0) {
            const TRowFields before = SplitRow(s_import->Rows.Row(i - 1));
            const int order = CompareNames(before.Place, f.Place);
            // The order is strict, by place and then by CAP, so it also rules out two rows with
            // the same place and CAP. RowsOf depends on it, since it stops at the first row of
            // another place.
            EXPECT_TRUE(order < 0 || (order == 0 && before.Cap < f.Cap)) << i;
        }
    }
}

// A plain TEST without the register fixture, so it does not need the shared data folder and is not
// skipped when that is absent.
TEST(ShippedBolognaTableTest, LiesBesideTheProgramWithItsNotice) {
    const std::filesystem::path program = ZIPLO_PROGRAM_DIR;
    const std::filesystem::path source = ZIPLO_SOURCE_DATA_DIR;
    ASSERT_TRUE(std::filesystem::is_regular_file(program / "bologna.txt"));
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both whole tables on a difference.
    EXPECT_TRUE(ReadWholeFile((program / "bologna.txt").string()) ==
                ReadWholeFile((source / "bologna.txt").string()));
    EXPECT_THAT(ReadWholeFile((program / "bologna-NOTICE.md").string()),
                HasSubstr("Comune di Bologna"));
    RowStore rows;
    rows.LoadFromFile((program / "bologna.txt").string());
    EXPECT_EQ(rows.Count(), 1809u);
    const std::optional<std::size_t> row = FindRowByPrefix(rows, "INDIPENDENZA (VIA DELL')");
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(SplitRow(rows.Row(*row)).Cap, "40121");
}

} // namespace
