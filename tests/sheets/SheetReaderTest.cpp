// Workbooks read as the spreadsheet holds them: LibreOffice's own, one made by hand, and hostile
// ones, each refused with its reason before any row is handed out, or at the row that breaks.
#include "CaseName.h"
#include "TempDir.h"
#include "ZipMaker.h"

#include "sheets/Sheet.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using testing::HasSubstr;
using namespace ziplo;

// The folder comes from a macro, so the tests find their fixtures whatever directory they are
// started in.
std::string Fixture(const std::string& name) {
    return std::string(ZIPLO_SHEET_FIXTURES) + "/" + name;
}

// Gives the one letter that stands for the type in the expected lists. Error leaves the switch by
// its break and gets 'e' below, and a value outside the listed ones would end there too.
char TypeLetter(CellType type) {
    switch (type) {
    case CellType::Text:
        return 's';
    case CellType::Number:
        return 'n';
    case CellType::Boolean:
        return 'b';
    case CellType::Date:
        return 'd';
    case CellType::Error:
        break;
    }
    return 'e';
}

// Every cell, "B7 n 184", in order.
std::vector<std::string> Cells(SheetReader& reader) {
    // A row without cells adds nothing here, so a blank line shows only as a jump in the names:
    // Clienti goes from "F3" straight to "A5".
    std::vector<std::string> cells;
    // The same row is handed to Next again and again, so each cell's text is copied into a string
    // before the next call refills it.
    SheetRow row;
    while (reader.Next(row)) {
        for (const SheetCell& c : row.Cells) {
            // Row numbers and columns count from 0 and CellName turns them into the usual form:
            // row 6, column 1 is "B7".
            cells.push_back(CellName(row.Number, c.Column) + " " + TypeLetter(c.Type) + " " +
                            std::string(c.Text));
        }
    }
    return cells;
}

// Owns the C file for as long as the object lives, so a test that leaves early by a failed ASSERT
// or an exception still closes it.
struct OpenFile {
    // Binary mode matters on Windows, where text mode would alter line ends inside the zip.
    explicit OpenFile(const std::string& path) : File(std::fopen(path.c_str(), "rb")) {}
    ~OpenFile() {
        // fclose must not be given a null pointer, which is what File holds when fopen failed.
        if (File != nullptr) {
            std::fclose(File);
        }
    }
    std::FILE* File;
};

// Reads a workbook to its end in one go. Whatever Open or a later Next throws passes through to
// the caller, so the refusal tests need only this one call.
std::vector<std::string> CellsOf(const std::string& path, std::string_view sheet = {}) {
    // Declared before the reader, so it is destroyed after it: the file is still open while the
    // reader goes.
    const OpenFile file(path);
    const std::unique_ptr<SheetReader> reader = SheetReader::Open(file.File, sheet);
    return Cells(*reader);
}

// The list LibreOffice made from fixtures/clienti.csv: the CAPs numbers, as a spreadsheet keeps
// them, the blank line an empty row.
const std::vector<std::string> Clienti = {
    "A1 s Cliente",
    "B1 s Comune",
    "C1 s Prov",
    "D1 s CAP",
    "E1 s Indirizzo",
    "F1 s Civico",
    "G1 s Importo",
    "A2 s Rossi Mario",
    "B2 s Roma",
    "C2 s RM",
    "D2 n 184",
    "E2 s Via Cavour",
    "F2 n 12",
    "G2 n 10.5",
    "A3 s Bianchi; Anna",
    "B3 s Forl\xC3\xAC",
    "C3 s FC",
    "D3 n 47121",
    "E3 s Corso Garibaldi",
    "F3 n 1",
    "A5 s Verdi",
    "B5 s Bologna",
    "C5 s BO",
    "E5 s Via Agucchi",
    "F5 n 129",
    "G5 n 3",
    "A6 s Neri",
    "B6 s Paperopoli",
    "D6 n 1",
    "A7 s Esposito",
    "B7 s San Giovanni in Fiore",
    "C7 s CS",
    "D7 n 87055",
    "G7 n -2",
};

// Both formats are held to the same list, so a difference between the two readers in type, text or
// position shows as a differing entry. The numbers are plain: the CAP is "184", without its
// leading zeros, and the amount is "10.5" with a point.
TEST(SheetReaderTest, ReadsTheListLibreOfficeSavedAsXlsxAndOds) {
    EXPECT_EQ(CellsOf(Fixture("clienti.xlsx")), Clienti);
    EXPECT_EQ(CellsOf(Fixture("clienti.ods")), Clienti);
    // CellsOf keeps its reader to itself, so the file is opened once more to ask for format, sheet
    // name and count.
    const OpenFile file(Fixture("clienti.ods"));
    const std::unique_ptr<SheetReader> ods = SheetReader::Open(file.File);
    EXPECT_EQ(ods->Format(), SheetFormat::Ods);
    SheetRow row;
    ASSERT_TRUE(ods->Next(row));
    EXPECT_EQ(ods->SheetName(), "clienti");
    EXPECT_EQ(ods->SheetCount(), 1u);
}

TEST(SheetReaderTest, ReadsWhatOnlyOtherProgramsWrite) {
    // Inline strings in rich-text runs (a phonetic reading left out), no shared strings, cells
    // without references, a CAP kept as a number shown "00000", a formula's cached values.
    const OpenFile file(Fixture("tiny.xlsx"));
    const std::unique_ptr<SheetReader> reader = SheetReader::Open(file.File);
    EXPECT_EQ(reader->Format(), SheetFormat::Xlsx);
    EXPECT_EQ(reader->SheetName(), "Elenco");
    EXPECT_EQ(reader->SheetNames(), (std::vector<std::string>{"Elenco", "Note"}));
    SheetRow row;
    ASSERT_TRUE(reader->Next(row));
    // The first row is number 0, though the spreadsheet shows it as 1.
    EXPECT_EQ(row.Number, 0u);
    ASSERT_EQ(row.Cells.size(), 6u);
    EXPECT_EQ(row.Cells[5].Column, 5u);
    EXPECT_EQ(row.Cells[5].Text, "Nota");
    ASSERT_TRUE(reader->Next(row));
    // The number jumps from 0 to 2: the row between is not handed out, and the next one keeps its
    // true place.
    EXPECT_EQ(row.Number, 2u);
    ASSERT_EQ(row.Cells.size(), 6u);
    EXPECT_EQ(row.Cells[0].Text, "Forl\xC3\xAC");
    EXPECT_EQ(row.Cells[1].Text, "47121");
    // A cell's Format is an index into the reader's Formats(). The text stays the bare number and
    // the code "00000" travels beside it, so padding is left to whoever uses the cell.
    EXPECT_EQ(reader->Formats()[row.Cells[1].Format].Code, "00000");
    EXPECT_EQ(row.Cells[2].Type, CellType::Boolean);
    EXPECT_EQ(row.Cells[2].Text, "TRUE");
    // A format can also be known by its built-in number, kept apart from Code.
    EXPECT_EQ(reader->Formats()[row.Cells[3].Format].BuiltIn, 14);
    EXPECT_EQ(row.Cells[4].Text, "2");
    EXPECT_EQ(row.Cells[4].Type, CellType::Number);
    EXPECT_EQ(row.Cells[5].Text, "ab");
    EXPECT_EQ(row.Cells[5].Type, CellType::Text);
    ASSERT_TRUE(reader->Next(row));
    ASSERT_EQ(row.Cells.size(), 5u);
    EXPECT_EQ(row.Cells[1].Text, "184");
    // An error value keeps its own type, with the spreadsheet's error name as its text.
    EXPECT_EQ(row.Cells[2].Type, CellType::Error);
    EXPECT_EQ(row.Cells[2].Text, "#N/A");
    EXPECT_EQ(row.Cells[3].Type, CellType::Date);
    EXPECT_EQ(row.Cells[3].Text, "2025-03-01");
    // The fifth cell sits in column 5, not 4: Cells has no entry for the empty column, so a
    // position in Cells must not be taken for a column number.
    EXPECT_EQ(row.Cells[4].Column, 5u);
    // The carriage return survives, and "_x0041_" stays as these seven characters. As an escape in
    // a workbook's XML it would mean "A", so this catches text that is unescaped once too often.
    EXPECT_EQ(row.Cells[4].Text, "riga\rdue _x0041_");
    EXPECT_FALSE(reader->Next(row));
    // Once the rows are used up, Position() has reached the full byte size of the file, so a share
    // worked out from the two ends at 100%.
    EXPECT_EQ(reader->Position(),
              static_cast<std::uint64_t>(std::filesystem::file_size(Fixture("tiny.xlsx"))));
}

// A sheet may be asked for by its exact name, by its name in other letter case, or by its number
// counted from 1: "2" is the second sheet, "Note".
TEST(SheetReaderTest, ASheetIsChosenByNameOrNumber) {
    const std::vector<std::string> note = {"A1 s Comune", "A2 s Bologna"};
    EXPECT_EQ(CellsOf(Fixture("tiny.xlsx"), "Note"), note);
    EXPECT_EQ(CellsOf(Fixture("tiny.xlsx"), "note"), note);
    EXPECT_EQ(CellsOf(Fixture("tiny.xlsx"), "2"), note);
    EXPECT_EQ(CellsOf(Fixture("clienti.ods"), "1"), Clienti);
    EXPECT_EQ(CellsOf(Fixture("clienti.ods"), "clienti"), Clienti);
    try {
        CellsOf(Fixture("tiny.xlsx"), "3");
        // Reached only when the call did not throw. FAIL also leaves the test function, so the
        // handler below is for the real refusal.
        FAIL() << "no third sheet";
    } catch (const SheetError& e) {
        // The message repeats what was asked and lists the sheets there are, so a user can correct
        // the choice from it alone.
        EXPECT_THAT(e.what(), HasSubstr("no sheet \"3\": its sheets are \"Elenco\", \"Note\""));
    }
    // An unknown name is refused as well; the reader does not fall back on another sheet.
    EXPECT_THROW(CellsOf(Fixture("clienti.ods"), "Fatture"), SheetError);
}

TEST(SheetReaderTest, OpenDocumentRepeatsAndParagraphs) {
    TempDir dir;
    const std::string path = dir.File("r.ods");
    // The first cell joins its paragraphs with a newline and expands text:s with a count of 2 into
    // two spaces, giving "a  b\ncd"; the note in the annotation is left out. Two repeated blanks
    // take B and C, so the 184 repeated twice lands in D and E. Number and boolean come from the
    // office: attributes, not from the shown "00184" and "VERO".
    MakeZip(path,
            OdsParts("<table:table table:name=\"Uno\"><table:table-row>"
                     "<table:table-cell office:value-type=\"string\"><text:p>a<text:s "
                     "text:c=\"2\"/>b</text:p><text:p>c<text:span>d</text:span></text:p>"
                     "<office:annotation><text:p>not the cell's</text:p></office:annotation>"
                     "</table:table-cell>"
                     "<table:table-cell table:number-columns-repeated=\"2\"/>"
                     "<table:table-cell office:value-type=\"float\" office:value=\"184\" "
                     "table:number-columns-repeated=\"2\"><text:p>00184</text:p>"
                     "</table:table-cell></table:table-row>"
                     "<table:table-row table:number-rows-repeated=\"1000000\">"
                     "<table:table-cell table:number-columns-repeated=\"16384\"/></table:table-row>"
                     "<table:table-row table:number-rows-repeated=\"2\"><table:table-cell "
                     "office:value-type=\"boolean\" office:boolean-value=\"true\"><text:p>VERO"
                     "</text:p></table:table-cell><table:table-cell office:value-type=\"date\" "
                     "office:date-value=\"2025-03-01\"/></table:table-row></table:table>"
                     "<table:table table:name=\"Due\"/>"));
    // The million blank rows fill 2 to 1000001, so the row repeated twice comes out as 1000002 and
    // 1000003. They also span 16384 columns, over 16 thousand million cells, so the reader has to
    // step over them by count. With no sheet asked for, the first table, "Uno", is read.
    EXPECT_EQ(CellsOf(path),
              (std::vector<std::string>{"A1 s a  b\ncd", "D1 n 184", "E1 n 184", "A1000002 b TRUE",
                                        "B1000002 d 2025-03-01", "A1000003 b TRUE",
                                        "B1000003 d 2025-03-01"}));
}

// ---- hostile and broken workbooks -----------------------------------------------------------

struct HostileCase {
    // Becomes the last part of the test's name through CaseName, so it must be unique in the suite
    // and hold only letters, digits and underscores, as GoogleTest requires.
    const char* name;
    // The members as they go into the zip, in this order.
    std::vector<ZipEntry> parts;
    // A part of the expected message, not the whole of it, so the wording around it may change
    // freely.
    std::string message;
};

// GoogleTest finds this by its signature when it prints a parameter. Without it the struct would
// be shown as a dump of its raw bytes.
void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << c.name;
}

// Wraps rows in a worksheet without escaping or checking them, so a case can pass in broken markup
// as it is.
std::string Sheet(const std::string& rows) {
    return "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
           "<sheetData>" +
           rows + "</sheetData></worksheet>";
}

// Builds shared strings whose entities nest. "a" is "lol" and each letter from b to k is ten times
// the one before, so &k; stands for 10^10 copies, some 30 thousand million characters out of about
// a kilobyte of XML.
std::string Laughs() {
    std::string dtd = "<!DOCTYPE sst [<!ENTITY a \"lol\">";
    for (char c = 'b'; c <= 'k'; ++c) {
        // The entity one letter back: for 'b' it is "a", so b is declared as ten times "&a;".
        const std::string before(1, static_cast<char>(c - 1));
        dtd += "<!ENTITY " + std::string(1, c) + " \"";
        for (int i = 0; i < 10; ++i) {
            dtd += "&" + before + ";";
        }
        dtd += "\">";
    }
    // Closes the declarations and uses the last entity once, which is enough to set off the whole
    // expansion.
    return dtd + "]><sst><si><t>&k;</t></si></sst>";
}

// The text that many times over; none at all for zero or less.
std::string Repeated(const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) {
        all += text;
    }
    return all;
}

// Holds no state of its own; it only ties HostileCase to the tests that run once for each case.
class HostileWorkbookTest : public testing::TestWithParam<HostileCase> {};

// Writes the case's members into a zip and reads it to the end. The refusal may come from opening
// or from any later row, since CellsOf does both. The name ends in .xlsx for the .ods cases too,
// which changes nothing: the reader is given an open file and never sees the name.
TEST_P(HostileWorkbookTest, IsRefusedWithItsReason) {
    TempDir dir;
    const std::string path = dir.File("hostile.xlsx");
    MakeZip(path, GetParam().parts);
    try {
        CellsOf(path);
        // A hostile workbook that reads to its end without an exception is a failure as well.
        FAIL() << "read as a workbook";
    } catch (const SheetError& e) {
        EXPECT_THAT(e.what(), HasSubstr(GetParam().message));
    }
}

// A sound first row, so that a case using it is refused for what comes after it or beside it.
const std::string Row1 =
    "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Comune</t></is></c></row>";

// Several cases lie just past a limit: row 1048577 after the last, 1048576; column XFE after XFD;
// a 5 MB tag against 4 MB; 300 nested elements against 256. The bomb is 80 MB of spaces, which
// deflate shrinks to a tiny fraction. Shared string 7 is asked of a table of 1. ASheetMissing
// takes the first four members from XlsxParts, so the workbook still names a sheet that is not in
// the zip, and it breaks if that order changes.
INSTANTIATE_TEST_SUITE_P(
    Workbooks, HostileWorkbookTest,
    testing::Values(
        HostileCase{"AZipOfOtherFiles", {{"foto.jpg", "\xFF\xD8"}}, "holds no spreadsheet"},
        HostileCase{"AWordDocument",
                    {{"[Content_Types].xml", "<Types/>"}, {"word/document.xml", "<w/>"}},
                    "a Word document"},
        HostileCase{"AZipBomb",
                    XlsxParts(Sheet(Row1 + "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>" +
                                    std::string(80 << 20, ' ') + "</t></is></c></row>")),
                    "zip bomb"},
        HostileCase{"TheBillionLaughs", XlsxParts(Sheet(Row1), Laughs()), "document type"},
        HostileCase{"AnExternalEntity",
                    XlsxParts("<!DOCTYPE w [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>" +
                              Sheet("<row><c t=\"inlineStr\"><is><t>&x;</t></is></c></row>")),
                    "document type"},
        HostileCase{"ARowPastTheLast", XlsxParts(Sheet("<row r=\"1048577\"><c><v>1</v></c></row>")),
                    "row 1048577 lies past the last row"},
        HostileCase{"AColumnPastXFD",
                    XlsxParts(Sheet("<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>")),
                    "lies outside the sheet"},
        HostileCase{"ASharedStringOutOfRange",
                    XlsxParts(Sheet("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>7</v></c></row>"),
                              "<sst><si><t>Comune</t></si></sst>"),
                    "cell A1 names shared string 7 of 1"},
        HostileCase{"ASheetCutShort",
                    XlsxParts("<worksheet><sheetData>" + Row1 + "<row r=\"2\"><c r=\"A2\">"),
                    "cut short"},
        HostileCase{"RowsOutOfOrder", XlsxParts(Sheet("<row r=\"5\"/><row r=\"3\"/>")),
                    "row 3 comes after row 5"},
        HostileCase{"ATagLongerThanAnyWorkbookHas",
                    XlsxParts(Sheet("<row r=\"1\" x=\"" + std::string(5 << 20, 'x') + "\"/>")),
                    "longer than 4 MB"},
        HostileCase{"NestedTooDeep",
                    XlsxParts(Sheet("<row r=\"1\">" + Repeated("<a>", 300) + Repeated("</a>", 300) +
                                    "</row>")),
                    "nests its elements more than 256 deep"},
        HostileCase{"ASheetMissing",
                    {XlsxParts(Sheet(Row1))[0], XlsxParts(Sheet(Row1))[1],
                     XlsxParts(Sheet(Row1))[2], XlsxParts(Sheet(Row1))[3]},
                    "lacks its sheet"},
        HostileCase{"AnOdsRowRepeatedPastTheLast",
                    OdsParts("<table:table><table:table-row table:number-rows-repeated="
                             "\"99999999999\"><table:table-cell office:value-type=\"float\" "
                             "office:value=\"1\"/></table:table-row></table:table>"),
                    "past the last row"},
        HostileCase{"AnOdsCellRepeatedPastXFD",
                    OdsParts("<table:table><table:table-row><table:table-cell "
                             "table:number-columns-repeated=\"20000\" office:value-type=\"float\" "
                             "office:value=\"1\"/></table:table-row></table:table>"),
                    "past column XFD"}),
    CaseName{});

// XFD1048576 is the last cell a sheet can have, one step inside the row and column refused above,
// so the limits must let it through. The reader goes from row 1 straight to it, with nothing for
// the rows between.
TEST(SheetReaderTest, ACellAtTheLastRowAndColumnAllocatesNothingForTheCellsBefore) {
    TempDir dir;
    const std::string path = dir.File("far.xlsx");
    MakeZip(path, XlsxParts(Sheet(Row1 + "<row r=\"1048576\"><c r=\"XFD1048576\" "
                                         "t=\"inlineStr\"><is><t>far</t></is></c></row>")));
    EXPECT_EQ(CellsOf(path), (std::vector<std::string>{"A1 s Comune", "XFD1048576 s far"}));
}

TEST(SheetReaderTest, AFileCutShortOrDamagedIsRefused) {
    TempDir dir;
    const std::string whole = ReadWholeFile(Fixture("clienti.xlsx"));
    // A zip's directory is found through a record of at least 22 bytes at its very end. Half the
    // file loses it whole, and ten bytes less leave it incomplete.
    for (const std::size_t keep : {whole.size() / 2, whole.size() - 10}) {
        const std::string path = dir.Write("cut.xlsx", whole.substr(0, keep));
        // The kept length is printed on failure, since both cuts share one file name.
        EXPECT_THROW(CellsOf(path), SheetError) << keep;
    }
    // A byte changed inside a deflated member: its checksum or its stream tells.
    std::string damaged = whole;
    // XOR with a value other than zero is sure to change the byte, whatever it was. The size stays
    // the same, so unlike the cuts above the end of the zip is intact.
    damaged[whole.size() / 3] = static_cast<char>(damaged[whole.size() / 3] ^ 0x55);
    EXPECT_THROW(CellsOf(dir.Write("damaged.xlsx", damaged)), SheetError);
}

// Works on bytes in memory, with no file. "PK" alone lacks the rest of the four-byte zip
// signature, so it counts as text.
TEST(SheetReaderTest, ContainersAreToldByTheirFirstBytes) {
    EXPECT_EQ(ContainerOf("PK\x03\x04rest"), Container::Zip);
    EXPECT_EQ(ContainerOf("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"), Container::Ole);
    EXPECT_EQ(ContainerOf("comune;cap\r\n"), Container::Text);
    EXPECT_EQ(ContainerOf("PK"), Container::Text);
    // Columns count from 0 and the letters have no zero, so AA follows Z. XFD is 24*676 + 6*26 + 4
    // = 16384 counted from 1, hence 16383 here.
    EXPECT_EQ(ColumnName(0), "A");
    EXPECT_EQ(ColumnName(25), "Z");
    EXPECT_EQ(ColumnName(26), "AA");
    EXPECT_EQ(ColumnName(16383), "XFD");
}

} // namespace
