// The localita.txt that the build places in the program's directory, read as the program
// reads it.
#include "TempDir.h"

#include "Cp1252Text.h"

#include "tables/PrefixSearch.h"
#include "tables/RowFields.h"
#include "tables/RowStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

const std::string TablePath = std::string(ZIPLO_PROGRAM_DIR) + "/localita.txt";

class LocalitaTableTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::is_regular_file(TablePath))
            << TablePath << " is missing: build the localita target";
        m_rows.LoadFromFile(TablePath);
    }

    TRowFields Found(const std::string& text) const {
        const std::optional<std::size_t> row = FindRowByPrefix(m_rows, text);
        return row ? SplitRow(m_rows.Row(*row)) : TRowFields{};
    }

    RowStore m_rows;
};

TEST_F(LocalitaTableTest, HoldsEveryComune) {
    EXPECT_GT(m_rows.Count(), 7800u);
    EXPECT_LT(m_rows.Count(), 8100u);
}

TEST_F(LocalitaTableTest, FindsCitiesByTheirGenericCode) {
    EXPECT_EQ(Found("roma"), (TRowFields{"ROMA", "00100", "RM", ""}));
    EXPECT_EQ(Found("Milano"), (TRowFields{"MILANO", "20100", "MI", ""}));
    EXPECT_EQ(Found("forl\xEC"), (TRowFields{"FORL\xCC", "47100", "FC", ""}));
    EXPECT_EQ(Found("CANT\xD9"), (TRowFields{"CANT\xD9", "22063", "CO", ""}));
    EXPECT_EQ(Found("REGGIO DI CALABRIA"), (TRowFields{"REGGIO DI CALABRIA", "89100", "RC", ""}));
}

TEST_F(LocalitaTableTest, RowsAreWellFormedAndSorted) {
    const std::string bytes = ReadWholeFile(TablePath);
    EXPECT_EQ(bytes.find('\n') - 1, bytes.find('\r')); // CR LF line ends
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    TRowFields before;
    for (std::size_t i = 0; i < m_rows.Count(); ++i) {
        const TRowFields f = SplitRow(m_rows.Row(i));
        ASSERT_FALSE(f.Place.empty()) << i;
        ASSERT_EQ(f.Cap.find_first_not_of("0123456789"), std::string::npos) << f.Place;
        ASSERT_EQ(f.Cap.size(), 5u) << f.Place;
        ASSERT_EQ(f.Prov.size(), 2u) << f.Place;
        ASSERT_EQ(f.Extra, "") << f.Place;
        if (i > 0) {
            const int order = CompareNames(before.Place, f.Place);
            ASSERT_TRUE(order < 0 ||
                        (order == 0 &&
                         (before.Prov < f.Prov || (before.Prov == f.Prov && before.Cap < f.Cap))))
                << before.Place << " / " << f.Place;
        }
        before = f;
    }
}

} // namespace
