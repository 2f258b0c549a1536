// Imports the Comune di Milano's real list of house numbers (51,323 of them) when the shared data
// folder is present, in the copy's form and the publisher's, checks streets looked up by hand in
// the CSV, and that the table the repository ships is what today's importer makes. The shipped
// table is checked beside the program always.
#include "RegisterImport.h"
#include "TempDir.h"

#include "StreetImport.h"
#include "names/NameKey.h"
#include "names/StreetNames.h"
#include "text/Cp1252.h"

#include "tables/PrefixSearch.h"
#include "tables/RowFields.h"
#include "tables/RowStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

std::filesystem::path MilanoCsv() {
    return SharedDataFile("data/milano/stradario_civici_cap_sezione.csv");
}

// The traits for the Milano suite. Because RegisterImportTest is a template, this type gets its
// own static s_import, separate from the one for Bologna.
struct MilanoRegister {
    static constexpr const char* City = "Milano";
    static constexpr const char* Prov = "MI";
    static constexpr const char* Table = "milano.txt";
    static std::filesystem::path Csv() { return MilanoCsv(); }
};
using MilanoImportTest = RegisterImportTest<MilanoRegister>;

// The figures check each other. Of 51323 rows, 81 are skipped (1 without a usable CAP and 80 with
// the generic one), which leaves 51242, exactly the number of CAPs completed with 20. So each row
// that was kept came with a three-digit code, such as 143 for 20143.
TEST_F(MilanoImportTest, ReportsTheLayoutAndTheCounts) {
    // The line breaks on both sides make the match cover a whole line of the report, not a part of
    // one.
    EXPECT_THAT(s_import->Report, HasSubstr("\nlayout: Comune di Milano, stradario dei civici\n"));
    EXPECT_THAT(s_import->Report, HasSubstr("rows read: 51323\n"));
    EXPECT_THAT(s_import->Report, HasSubstr("streets written: 3948 in 4056 rows"));
    // The generic 20100 and the stray "54" are left out.
    EXPECT_THAT(s_import->Report,
                HasSubstr("rows skipped: 81 (without a five-digit CAP: 1, without a "
                          "street name: 0, with too few fields: 0, with the generic "
                          "CAP 20100: 80)"));
    EXPECT_THAT(s_import->Report, HasSubstr("CAPs of three digits completed with 20: 51242\n"));
    EXPECT_THAT(s_import->Report,
                HasSubstr("designation codes written out: ALZ ALZAIA, BNI BASTIONI, "
                          "BST BASTIONI, CSO CORSO, GLL GALLERIA, GNO GIARDINO, LGO "
                          "LARGO, PAS PASSAGGIO, PCO PARCO, PLE PIAZZALE, PTA "
                          "PIAZZETTA, PZA PIAZZA, RIP RIPA, SDA STRADA, STO SITO, STR "
                          "STRADA, VIA VIA, VLE VIALE, VLO VICOLO\n"));
    EXPECT_THAT(s_import->Report, testing::Not(HasSubstr("not known")));
    EXPECT_EQ(s_import->Rows.Count(), 4056u);
}

// Gathers the streets that have more than one row, then checks two of them in full. In SEMPIONE
// the odd side is split between 20145 and 20149 at 55/57, while the whole even side is 20154. In
// NAVIGLIO PAVESE the run 2-70 reaches across number 20, whose row was skipped, so a skipped
// number does not break a run.
TEST_F(MilanoImportTest, StreetsWithSeveralCapsCarryTheirHouseNumberRuns) {
    std::set<std::string> several;
    // Starts at 1 to compare each row with the one before it, which works because rows of one
    // street are adjacent. The set counts a street once however many rows it has: SEMPIONE has
    // three rows and adds one name. That is why 92 streets account for the 108 rows beyond the
    // 3948 streets.
    for (std::size_t i = 1; i < s_import->Rows.Count(); ++i) {
        const TRowFields f = SplitRow(s_import->Rows.Row(i));
        if (SplitRow(s_import->Rows.Row(i - 1)).Place == f.Place) {
            several.insert(f.Place);
        }
    }
    EXPECT_EQ(several.size(), 92u);
    // Even 2-70 are 20143, even 78-396 are 20142 (20 has the generic code).
    EXPECT_THAT(RowsOf("NAVIGLIO PAVESE (ALZAIA)"),
                ElementsAre(TRowFields{"NAVIGLIO PAVESE (ALZAIA)", "20142", "MI", "pari 78-396"},
                            TRowFields{"NAVIGLIO PAVESE (ALZAIA)", "20143", "MI", "pari 2-70"}));
    EXPECT_THAT(RowsOf("SEMPIONE (CORSO)"),
                ElementsAre(TRowFields{"SEMPIONE (CORSO)", "20145", "MI", "disp. 1-55"},
                            TRowFields{"SEMPIONE (CORSO)", "20149", "MI", "disp. 57-95"},
                            TRowFields{"SEMPIONE (CORSO)", "20154", "MI", "pari 2-104"}));
}

// For a street in one CAP the fourth field names its municipi, and a street that touches two of
// them lists both.
TEST_F(MilanoImportTest, StreetInOneCapCarriesItsMunicipio) {
    EXPECT_THAT(RowsOf("BUENOS AIRES (CORSO)"),
                ElementsAre(TRowFields{"BUENOS AIRES (CORSO)", "20124", "MI", "Municipio 3"}));
    EXPECT_THAT(
        RowsOf("AMORETTI CARLO (VIA)"),
        ElementsAre(TRowFields{"AMORETTI CARLO (VIA)", "20157", "MI", "Municipio 8, Municipio 9"}));
}

// Names keep the register's own abbreviations and word order. DI and DELLA stay in front of the
// name, unlike Bologna's FAGGIOLO (VIA DEL), so only the designation goes into the brackets.
TEST_F(MilanoImportTest, NamesAsTheComuneWritesThemComposeTheAddress) {
    const std::vector<std::pair<std::string, std::string>> streets{
        {"ABBA GIUSEPPE C (VIA)", "VIA ABBA GIUSEPPE C"},
        {"A.DEL SARTO (VIA)", "VIA A.DEL SARTO"},
        {"DI VITTORIO GIUS (VIA)", "VIA DI VITTORIO GIUS"},
        {"DELLA CARITA' (STRADA)", "STRADA DELLA CARITA'"},
        {"PORTA NUOVA (BASTIONI)", "BASTIONI PORTA NUOVA"},
        {"GUASTALLA (SITO)", "SITO GUASTALLA"},
        {"VITTORIO GIUS (VIA DI)", ""}}; // must not exist: DI stays with the name
    ExpectAddressLines(streets);
}

TEST_F(MilanoImportTest, PublishersFormGivesTheSameTable) {
    // The Comune publishes the list ";"-separated in Latin-1; the copy was re-saved with ",".
    std::string list = ReadWholeFile(MilanoCsv().string());
    // Guards the replacement below: in a file with quotes a comma could be part of a field's text,
    // and turning it into a semicolon would change the data and not just the separator.
    ASSERT_EQ(list.find('"'), std::string::npos);
    std::replace(list.begin(), list.end(), ',', ';');
    // Calls the importer on bytes in memory, without the command line or an output directory. The
    // text is converted to cp1252 first, which has the same bytes as Latin-1 for the accented
    // letters, so the importer has to cope with input that is not UTF-8.
    const ImportResult r = ImportStreets(Utf8ToCp1252(list).Bytes, "MI");
    EXPECT_EQ(r.Report.Separator, ';');
    // Both forms must give the same bytes, so neither the separator nor the encoding of the input
    // may leave a trace in the table.
    EXPECT_TRUE(r.Table == ReadWholeFile(s_import->TablePath()));
}

// Needs the shared data folder, unlike ShippedMilanoTableTest, which only compares the copy beside
// the program with the one in the source directory.
TEST_F(MilanoImportTest, CommittedTableIsWhatTheImporterMakes) {
    ExpectCommittedTable();
}

TEST_F(MilanoImportTest, RowsAreSortedAndWellFormed) {
    const std::vector<std::string_view> designations = StreetDesignations();
    for (std::size_t i = 0; i < s_import->Rows.Count(); ++i) {
        const TRowFields f = SplitRow(s_import->Rows.Row(i));
        const PlaceParts parts = ParsePlaceText(f.Place);
        // Each place must end up with a designation from the known list, so a code left as it
        // stands in the register, such as PZA for PIAZZA, would be caught here if the list does
        // not hold it.
        EXPECT_NE(std::find(designations.begin(), designations.end(), parts.Designation),
                  designations.end())
            << f.Place;
        // Compares text, which for codes of five digits gives the same order as comparing numbers.
        // The lower bound also keeps out the generic 20100.
        EXPECT_TRUE(f.Cap >= "20121" && f.Cap <= "20162") << i << " " << f.Cap;
        EXPECT_EQ(f.Prov, "MI") << i;
        EXPECT_EQ(f.Extra.find('\t'), std::string::npos) << i;
        if (i > 0) {
            const TRowFields before = SplitRow(s_import->Rows.Row(i - 1));
            const int order = CompareNames(before.Place, f.Place);
            // Equal places must have rising CAPs, as with SEMPIONE's 20145, 20149 and 20154, so a
            // repeated row fails as well.
            EXPECT_TRUE(order < 0 || (order == 0 && before.Cap < f.Cap)) << i;
        }
    }
}

TEST(ShippedMilanoTableTest, LiesBesideTheProgramWithItsNotice) {
    const std::filesystem::path program = ZIPLO_PROGRAM_DIR;
    const std::filesystem::path source = ZIPLO_SOURCE_DATA_DIR;
    // A missing table ends the test here, before the comparison and the load that need the file.
    ASSERT_TRUE(std::filesystem::is_regular_file(program / "milano.txt"));
    EXPECT_TRUE(ReadWholeFile((program / "milano.txt").string()) ==
                ReadWholeFile((source / "milano.txt").string()));
    const std::string notice = ReadWholeFile((program / "milano-NOTICE.md").string());
    // The notice has to go on naming the source, in quotation marks, and the licence.
    EXPECT_THAT(notice, HasSubstr("\"Comune di Milano\""));
    EXPECT_THAT(notice, HasSubstr("(CC BY)"));
    RowStore rows;
    rows.LoadFromFile((program / "milano.txt").string());
    EXPECT_EQ(rows.Count(), 4056u);
    const std::optional<std::size_t> row = FindRowByPrefix(rows, "BUENOS AIRES (CORSO)");
    // The lookup returns an optional index, which must hold a value before it is dereferenced
    // below.
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(SplitRow(rows.Row(*row)).Cap, "20124");
}

} // namespace
