/*
 * These tests check how a row is cut at its TABs into four fields, and that CapView, which reads
 * just the CAP, agrees with the full split on every case.
 */
#include "tables/RowFields.h"
#include "CaseName.h"

#include <gtest/gtest.h>

namespace {
struct SplitCase {
    const char* name;
    const char* row;
    TRowFields fields;
};

class SplitRowTable : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitRowTable, GivesFourFields) {
    EXPECT_EQ(SplitRow(GetParam().row), GetParam().fields);
    EXPECT_EQ(CapView(GetParam().row), GetParam().fields.Cap);
}

// The first three fields are filled only by text that a TAB ends; whatever remains goes to the
// fourth. So "A\tB" gives A as the first field and B as the fourth, and a fourth TAB stays inside
// the last field, as in "D\tE".
INSTANTIATE_TEST_SUITE_P(
    Tables, SplitRowTable,
    testing::Values(
        SplitCase{"EmptyRow", "", {"", "", "", ""}}, SplitCase{"NoTab", "A", {"", "", "", "A"}},
        SplitCase{"OneTab", "A\tB", {"A", "", "", "B"}},
        SplitCase{"TwoTabs", "A\tB\tC", {"A", "B", "", "C"}},
        SplitCase{"ThreeTabs", "A\tB\tC\tD", {"A", "B", "C", "D"}},
        SplitCase{"FourTabs", "A\tB\tC\tD\tE", {"A", "B", "C", "D\tE"}},
        SplitCase{"LeadingTab", "\tB\tC\tD", {"", "B", "C", "D"}},
        SplitCase{"EmptyMiddle", "A\t\tC\tD", {"A", "", "C", "D"}},
        SplitCase{"TrailingTab", "A\tB\tC\t", {"A", "B", "C", ""}},
        SplitCase{"TrailingTabAfterExtra", "A\tB\tC\tD\t", {"A", "B", "C", "D\t"}},
        SplitCase{"OnlyTabs", "\t\t\t", {"", "", "", ""}},
        SplitCase{"SpacesKept", "ROMA  \t 00100\tRM \t", {"ROMA  ", " 00100", "RM ", ""}},
        SplitCase{"ControlCharsAreText", "A\x01\tB\x1F\tC\tD", {"A\x01", "B\x1F", "C", "D"}}),
    CaseName{});
} // namespace
