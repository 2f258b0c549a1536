#pragma once

// A city's real register from the shared data folder, imported once for a whole suite: the
// importer's exit code and report, and the table it wrote, loaded as the window loads it.

#include "SharedData.h"
#include "TempDir.h"

#include "tables/AddressText.h"
#include "tables/RowFields.h"
#include "tables/RowStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The fields of every row of the place, in the table's order.
std::vector<TRowFields> RowsOf(const RowStore& rows, const std::string& place);

class RegisterImport {
public:
    // Imports the register at csv as the city's list; nullptr when the file is not there.
    static std::unique_ptr<RegisterImport>
    Of(const std::string& city, const std::filesystem::path& csv, const std::string& table);

    std::string TablePath() const { return Dir.File(Table); }

    TempDir Dir;
    std::string Table;
    int Code = 0;
    std::string Report;
    RowStore Rows;
};

// A suite over one register: Register gives City, Prov, Table, Csv() and the file's name for a
// skip. Without the shared data folder every test of the suite is skipped.
template <class Register> class RegisterImportTest : public testing::Test {
protected:
    // One import serves every test of the suite.
    static void SetUpTestSuite() {
        s_import = RegisterImport::Of(Register::City, Register::Csv(), Register::Table);
    }
    static void TearDownTestSuite() { s_import.reset(); }

    void SetUp() override {
        if (!s_import) {
            GTEST_SKIP() << "no shared data folder with " << Register::Csv().filename().string();
        }
        ASSERT_EQ(s_import->Code, 0) << s_import->Report;
    }

    static std::vector<TRowFields> RowsOf(const std::string& place) {
        return ::RowsOf(s_import->Rows, place);
    }

    // Each street's first row composes the address line given; an empty line: no such street.
    static void
    ExpectAddressLines(const std::vector<std::pair<std::string, std::string>>& streets) {
        for (const auto& [place, line] : streets) {
            const std::vector<TRowFields> rows = RowsOf(place);
            if (line.empty()) {
                EXPECT_TRUE(rows.empty()) << place;
                continue;
            }
            ASSERT_FALSE(rows.empty()) << place;
            const std::vector<std::string> lines =
                ComposeAddressLines(ListMode::Street, rows[0].Place, rows[0].Cap, rows[0].Prov);
            ASSERT_EQ(lines.size(), 2u);
            EXPECT_EQ(lines[0], line);
            EXPECT_EQ(lines[1], rows[0].Cap + " " + Register::Prov);
        }
    }

    // What today's importer made is the table the repository ships.
    static void ExpectCommittedTable() {
        const std::string committed =
            ReadWholeFile(std::string(ZIPLO_SOURCE_DATA_DIR) + "/" + Register::Table);
        EXPECT_TRUE(ReadWholeFile(s_import->TablePath()) == committed)
            << "data/" << Register::Table << " is out of date: run ziplo-import-streets --out data "
            << Register::City << " " << Register::Csv().string();
    }

    static inline std::unique_ptr<RegisterImport> s_import;
};
