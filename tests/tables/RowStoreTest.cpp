/*
 * These tests check how a RowStore cuts file bytes into rows, and what it holds after a load that
 * succeeds or fails. A file that cannot be opened leaves the old rows in place, while a store that
 * runs full keeps the new rows read so far. The other tests cover replacement, memory use and the
 * text that shows the row count.
 */
#include "tables/RowStore.h"
#include "CaseName.h"
#include "TempDir.h"
#include "program/Error.h"
#include "tables/Catalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {
// Each row is copied into a string of its own, so the result can be compared as a whole and does
// not depend on the store afterwards.
std::vector<std::string> Rows(const RowStore& store) {
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < store.Count(); ++i) {
        rows.emplace_back(store.Row(i));
    }
    return rows;
}

// The bytes are a std::string because some cases hold a NUL; their literals need the s suffix, or
// the text would end at that NUL and the case would test nothing.
struct LineCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> rows;
};

class LineRule : public testing::TestWithParam<LineCase> {};

TEST_P(LineRule, CutsRowsFromFileBytes) {
    TempDir dir;
    RowStore store;
    store.LoadFromFile(dir.Write("t.txt", GetParam().bytes));
    EXPECT_EQ(Rows(store), GetParam().rows);
}

using namespace std::string_literals;
// CR LF is one line end, and a CR or LF on its own is one too. So "\n\r" makes two ends with an
// empty row between them, and "\r\r\n" is a CR followed by a CR LF. A final line end adds no row,
// but text without one still counts. A NUL stops the reading: the text before it on its line is
// kept as a row, but a NUL at a line's start adds none.
INSTANTIATE_TEST_SUITE_P(
    Tables, LineRule,
    testing::Values(
        LineCase{"Empty", "", {}}, LineCase{"CrLfWithFinal", "A\r\nB\r\n", {"A", "B"}},
        LineCase{"CrLfWithoutFinal", "A\r\nB", {"A", "B"}},
        LineCase{"LfCrGivesEmptyRow", "A\n\rB", {"A", "", "B"}},
        LineCase{"CrAlone", "A\rB", {"A", "B"}}, LineCase{"LfAlone", "A\nB\n", {"A", "B"}},
        LineCase{"CrCrLf", "A\r\r\nB", {"A", "", "B"}},
        LineCase{"BlankLinesAreRows", "A\r\n\r\n\r\nB\r\n", {"A", "", "", "B"}},
        LineCase{"OnlyLineEnd", "\r\n", {""}}, LineCase{"OnlyLineEnds", "\n\n", {"", ""}},
        LineCase{"EmptyRowsFirst", "\r\n\r\nA", {"", "", "A"}},
        LineCase{"CrCrAtEnd", "A\r\r", {"A", ""}},
        LineCase{"NulEndsTable", "A\r\nB\0C\r\nD\r\n"s, {"A", "B"}},
        LineCase{"NulAtLineStart", "A\r\n\0B"s, {"A"}},
        LineCase{"SpacesKept", "  A \t B  \r\n", {"  A \t B  "}},
        LineCase{"HighBytesKept", "FORL\xCC\tCANT\xD9\x80\r\n", {"FORL\xCC\tCANT\xD9\x80"}},
        LineCase{"LongLineAcrossWords",
                 std::string(1000, 'x') + "\n" + std::string(3, 'y'),
                 {std::string(1000, 'x'), "yyy"}}),
    CaseName{});

TEST(RowStore, MissingFileThrowsWithNameAsGivenAndKeepsRows) {
    TempDir dir;
    RowStore store;
    store.LoadFromBytes("A\r\nB\r\n");
    try {
        store.LoadFromFile("no-such-table.txt");
        FAIL() << "expected an error";
    } catch (const ZiploError& e) {
        EXPECT_STREQ(e.what(), "Cannot open file no-such-table.txt");
    }
    // The failed load must not have cleared the store.
    EXPECT_EQ(Rows(store), (std::vector<std::string>{"A", "B"}));
}

TEST(RowStore, DirectoryIsNotAFile) {
    TempDir dir;
    std::filesystem::create_directory(dir.Path() / "localita.txt");
    RowStore store;
    store.LoadFromBytes("A");
    const std::string path = dir.File("localita.txt");
    try {
        store.LoadFromFile(path);
        FAIL() << "expected an error";
    } catch (const ZiploError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot open file " + path);
    }
    // The row loaded before is still there, as with a missing file.
    EXPECT_EQ(store.Count(), 1u);
}

// The limit is three rows: D is refused with an error, and E is not taken in its place.
TEST(RowStore, FullStoreKeepsRowsBeforeTheRefusedOne) {
    RowStore store(3);
    try {
        store.LoadFromBytes("A\nB\nC\nD\nE\n");
        FAIL() << "expected an error";
    } catch (const ZiploError& e) {
        EXPECT_STREQ(e.what(), "Unable to insert a line");
    }
    EXPECT_EQ(Rows(store), (std::vector<std::string>{"A", "B", "C"}));
}

TEST(RowStore, LoadReplacesEveryRow) {
    TempDir dir;
    RowStore store;
    store.LoadFromFile(dir.Write("a.txt", "1\n2\n3\n"));
    store.LoadFromFile(dir.Write("b.txt", "X\n"));
    EXPECT_EQ(Rows(store), (std::vector<std::string>{"X"}));
    store.Clear();
    EXPECT_EQ(store.Count(), 0u);
}

TEST(RowStore, MemoryIsFileBytesPlusSmallRowTable) {
    std::string bytes;
    for (int i = 0; i < 10000; ++i) {
        bytes += "VIA NUMERO " + std::to_string(i) + "\t00100\tRM\t\r\n";
    }
    RowStore store;
    store.LoadFromBytes(bytes);
    ASSERT_EQ(store.Count(), 10000u);
    // The bound allows 16 bytes for each row, 160000 here, on top of the text and its padding; a
    // separate string object for every row could break it.
    EXPECT_LE(store.MemoryUsed(), bytes.size() + RowBufferPadding + 16 * store.Count());

    // A small table loaded next does not keep the big one's room.
    store.LoadFromBytes("X\r\n");
    // The 3 is the length of "X\r\n".
    EXPECT_LE(store.MemoryUsed(), 3 + RowBufferPadding + 16 * store.Count());
}

TEST(RowCountText, PlainDecimalAndAlwaysVoci) {
    EXPECT_EQ(RowCountText(0), "(0 voci)");
    EXPECT_EQ(RowCountText(1), "(1 voci)");
    EXPECT_EQ(RowCountText(1234567), "(1234567 voci)");
}
} // namespace
