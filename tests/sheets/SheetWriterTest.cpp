// A checked workbook as written: every value and type as read, the header bold and frozen with
// an autofilter, the columns sized, the fills; read back by the reader, its other half.
#include "TempDir.h"
#include "ZipMaker.h"

#include "sheets/SheetWriter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

using testing::HasSubstr;
using namespace ziplo;

// Runs fill on a new writer and returns the finished workbook's bytes. An exception from fill or
// from Finish goes on to the test. The default formats hold one entry, so a cell with format 0 has
// something to point to.
std::string Written(const std::function<void(SheetWriter&)>& fill,
                    std::vector<NumberFormat> formats = {NumberFormat{}}) {
    SheetWriter writer(std::move(formats), "Clienti");
    fill(writer);
    std::string bytes;
    // Finish hands the workbook over in chunks; each is appended at once, in the order it comes.
    writer.Finish([&bytes](std::string_view chunk) { bytes.append(chunk); });
    return bytes;
}

// Writes cells, reads them back with SheetReader, then looks into the XML for what cells cannot
// show: the frozen pane, the filter, the widths and the fills.
TEST(SheetWriterTest, KeepsEachValueAndTypeAndLooksTheWayAsked) {
    TempDir dir;
    const std::string bytes = Written(
        [](SheetWriter& w) {
            // Rows and columns count from 0, so row 1, column 0 is A2; row 0 is left empty on
            // purpose of the checks below. The column is given twice, in the call and in the cell,
            // and the two agree.
            w.Cell(1, 0, {0, CellType::Text, 0, "Comune"}, {true});
            w.Cell(1, 1, {1, CellType::Text, 0, "CAP"}, {true});
            // The header is row 1 and reaches to column 3, which is D.
            w.SetHeader(1, 3);
            w.Cell(2, 0, {0, CellType::Text, 0, "Forl\xC3\xAC"});
            w.Cell(2, 1, {1, CellType::Text, 0, "00184"}); // text stays text
            // Format 1 is the second entry of the list passed below, "00000", and it must come
            // back with the cell.
            w.Cell(2, 2, {2, CellType::Number, 1, "184"});
            w.Text(2, 3, "ok", {false, true, 0x0072B2, 0xFFFFFF});
            w.Cell(3, 0, {0, CellType::Boolean, 0, "TRUE"});
            w.Cell(3, 1, {1, CellType::Date, 0, "2025-03-01"});
            w.Cell(3, 2, {2, CellType::Number, 0, "0.25"});
            w.Cell(3, 3, {3, CellType::Error, 0, "#N/A"});
            // Far below the rest and one column past the header: it stretches the filter down to
            // row 1001 but not across to E.
            w.Cell(1000, 4, {4, CellType::Text, 0, "far"});
        },
        {NumberFormat{}, NumberFormat{0, "00000"}});
    const std::string path = dir.Write("out.xlsx", bytes);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    // Stops here if the workbook cannot be opened, before the reader is given the file.
    ASSERT_NE(file, nullptr);
    const std::unique_ptr<SheetReader> reader = SheetReader::Open(file);
    EXPECT_EQ(reader->SheetName(), "Clienti");
    std::vector<std::string> cells;
    SheetRow row;
    while (reader->Next(row)) {
        for (const SheetCell& c : row.Cells) {
            const NumberFormat& f = reader->Formats()[c.Format];
            // One string holds name, type number, text and, where there is one, the format's code
            // or its built-in number after "#": "C3 1 184 00000".
            cells.push_back(CellName(row.Number, c.Column) + " " +
                            std::to_string(static_cast<int>(c.Type)) + " " + std::string(c.Text) +
                            (f.Code.empty() ? "" : " " + f.Code) +
                            (f.BuiltIn == 0 ? "" : " #" + std::to_string(f.BuiltIn)));
        }
    }
    std::fclose(file);
    // Two types change on the way. The date comes back as a number, 45717, the day count a
    // spreadsheet uses for 2025-03-01, and the error comes back as the text "#N/A".
    EXPECT_EQ(cells,
              (std::vector<std::string>{"A2 0 Comune", "B2 0 CAP", "A3 0 Forl\xC3\xAC",
                                        "B3 0 00184", "C3 1 184 00000", "D3 0 ok", "A4 2 TRUE",
                                        "B4 1 45717", "C4 1 0.25", "D4 0 #N/A", "E1001 0 far"}));
    const std::string sheet = ZipMemberText(path, "xl/worksheets/sheet1.xml");
    // A header at row index 1 freezes two rows, the empty one and its own, so scrolling starts at
    // A3.
    EXPECT_THAT(sheet, HasSubstr("<pane ySplit=\"2\" topLeftCell=\"A3\" activePane=\"bottomLeft\" "
                                 "state=\"frozen\"/>"));
    EXPECT_THAT(sheet, HasSubstr("<autoFilter ref=\"A2:D1001\"/>"));
    EXPECT_THAT(sheet,
                HasSubstr("<col min=\"1\" max=\"1\" width=\"8.7109375\" customWidth=\"1\"/>"));
    const std::string styles = ZipMemberText(path, "xl/styles.xml");
    // The fill 0x0072B2 is written with FF in front, the opaque alpha of an ARGB colour.
    EXPECT_THAT(styles, HasSubstr("<fgColor rgb=\"FF0072B2\"/>"));
    EXPECT_THAT(styles, HasSubstr("<b/>"));
}

// 40,000 characters are more than the 32,767 a cell may hold in Excel. The text must be refused,
// not cut.
TEST(SheetWriterTest, ACellLongerThanACellMayHoldIsRefused) {
    EXPECT_THROW(Written([](SheetWriter& w) {
                     const std::string text(40'000, 'x');
                     w.Text(0, 0, text);
                 }),
                 SheetError);
}

TEST(SheetWriterTest, AWorkbookNeverFinishedLeavesNoFile) {
    // Counts the entries of the temporary directory; the empty braces make the end iterator.
    const auto before = std::distance(
        std::filesystem::directory_iterator(std::filesystem::temp_directory_path()), {});
    {
        // The inner scope destroys the writer without Finish, before the second count is taken.
        SheetWriter writer({NumberFormat{}}, "x");
        writer.Text(0, 0, "a");
    }
    const auto after = std::distance(
        std::filesystem::directory_iterator(std::filesystem::temp_directory_path()), {});
    EXPECT_EQ(after, before);
}

} // namespace
