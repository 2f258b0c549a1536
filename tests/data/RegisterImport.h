#pragma once

// A city's real register from the shared data folder, imported once for a whole suite: the
// importer's exit code and report, and the table it wrote, loaded as the window loads it.

#include "TempDir.h"

#include "tables/RowFields.h"
#include "tables/RowStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// A file of the shared data folder beside the checkout, as CTest names it or else as the build
// found it.
std::filesystem::path SharedDataFile(const std::string& relative);

class RegisterImport {
public:
    // Imports the register at csv as the city's list; nullptr when the file is not there.
    static std::unique_ptr<RegisterImport>
    Of(const std::string& city, const std::filesystem::path& csv, const std::string& table);

    // The fields of every row of the street, in the table's order.
    std::vector<TRowFields> RowsOf(const std::string& place) const;
    std::string TablePath() const { return Dir.File(Table); }

    TempDir Dir;
    std::string Table;
    int Code = 0;
    std::string Report;
    RowStore Rows;
};

// A suite over one register: Register gives City, Table, Csv() and the file's name for a skip.
// Without the shared data folder every test of the suite is skipped.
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
        return s_import->RowsOf(place);
    }

    static inline std::unique_ptr<RegisterImport> s_import;
};
