// ziplo-check over lists kept as spreadsheets: the same outcomes as the list saved as CSV, a
// checked workbook beside it, and workbooks that stop the check with nothing written.
#include "CaseName.h"
#include "CheckFixture.h"
#include "ZipMaker.h"

#include "sheets/Sheet.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <thread>

namespace {

using testing::HasSubstr;
namespace fs = std::filesystem;

// Runs the check over workbooks and judges it by exit code, messages and the file written. Inputs
// are fixtures copied into the test's own folder, or small workbooks zipped on the spot from XML
// parts. Results are opened again with the project's sheet reader and flattened to one string a
// row, or read as raw XML where colours and filters matter. The refused cases also compare the
// folder's entries before and after the run.
std::string Fixture(const std::string& name) {
    return std::string(ZIPLO_SHEET_FIXTURES) + "/" + name;
}

// The counts a check reports, "rows read: ..." to its last outcome.
std::string Counts(const std::string& err) {
    // Stops short of "written:", so that what follows it does not disturb the comparison of two
    // runs.
    const std::size_t from = err.find("rows read:");
    const std::size_t to = err.find("written:");
    // With either mark missing the whole text comes back, so a failed comparison shows the actual
    // message.
    return from == std::string::npos || to == std::string::npos ? err : err.substr(from, to - from);
}

// A workbook's rows as "A1=text|B1=text", one string a row.
std::vector<std::string> Rows(const std::string& path) {
    // EXPECT with an early return, because the ASSERT macros only work in functions returning
    // void.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    EXPECT_NE(file, nullptr) << path;
    if (file == nullptr) {
        return {};
    }
    std::vector<std::string> rows;
    const std::unique_ptr<ziplo::SheetReader> reader = ziplo::SheetReader::Open(file);
    ziplo::SheetRow row;
    // The same row object is filled again by each call, so its cells are copied into text before
    // the next one.
    while (reader->Next(row)) {
        std::string text;
        // Names come from the row's number and the cell's column, not from positions in the
        // vectors, so gaps show: a row without a C cell reads "B6=...|D6=...".
        for (const ziplo::SheetCell& c : row.Cells) {
            text += (text.empty() ? "" : "|") + ziplo::CellName(row.Number, c.Column) + "=" +
                    std::string(c.Text);
        }
        rows.push_back(text);
    }
    std::fclose(file);
    return rows;
}

// Adds nothing to its base but a suite name, and serves as base for the refused workbooks below.
class SheetCheckTest : public CheckFileTest {};

TEST_F(SheetCheckTest, AWorkbookGivesTheOutcomesOfItsListAsCsv) {
    // The CSV run comes first: its counts are what both workbooks must reproduce.
    ASSERT_EQ(Run({Fixture("clienti.csv"), m_dir.File("csv-checked.csv")}), 0) << m_err;
    const std::string csvCounts = Counts(m_err);
    for (const std::string name : {"clienti.xlsx", "clienti.ods"}) {
        // The output name is derived from the input's, so a copy in the test's folder keeps the
        // result out of the fixtures.
        const std::string in = m_dir.Write(name, ReadWholeFile(Fixture(name)));
        ASSERT_EQ(Run({in}), 0) << m_err;
        EXPECT_EQ(Counts(m_err), csvCounts) << name;
        EXPECT_THAT(m_err, HasSubstr("(sheet \"clienti\"; comune: Comune; province: Prov; CAP: "
                                     "CAP; street: Indirizzo; house number: Civico)"));
        // The .ods list gives an .xlsx result as well.
        const std::vector<std::string> rows = Rows(m_dir.File("clienti-checked.xlsx"));
        ASSERT_EQ(rows.size(), 6u) << name;
        EXPECT_EQ(rows[0], "A1=Cliente|B1=Comune|C1=Prov|D1=CAP|E1=Indirizzo|F1=Civico|"
                           "G1=Importo|H1=CAP ZIPLO|I1=Prov. ZIPLO|J1=Esito");
        // The CAP the sheet kept as the number 184 is Roma's 00184.
        EXPECT_EQ(rows[1], "A2=Rossi Mario|B2=Roma|C2=RM|D2=184|E2=Via Cavour|F2=12|G2=10.5|"
                           "H2=00184|I2=RM|J2=cap del comune");
        // The empty row keeps its place.
        EXPECT_EQ(rows[2].substr(0, 3), "A3=");
        // Index 3 holds sheet row 5: the reader returned nothing for row 4, and the rows after it
        // kept their numbers.
        EXPECT_EQ(rows[3].substr(0, 3), "A5=");
        // An unknown comune gets an outcome in J but no cells in H and I.
        EXPECT_EQ(rows[4], "A6=Neri|B6=Paperopoli|D6=1|J6=comune sconosciuto");
        // Both inputs write to this same name; removing it makes sure the second pass reads its
        // own result and not the first one's.
        fs::remove(m_dir.File("clienti-checked.xlsx"));
    }
}

TEST_F(SheetCheckTest, TheOutcomesAreColouredAndTheOtherSheetsNamed) {
    const std::string in = m_dir.Write("tiny.xlsx", ReadWholeFile(Fixture("tiny.xlsx")));
    ASSERT_EQ(Run({in}), 0) << m_err;
    // Without --foglio the sheet "Elenco" is checked, and the message must warn that the other one
    // is left out.
    EXPECT_THAT(m_err, HasSubstr("(sheet \"Elenco\" of 2; the other sheets are not copied;"));
    const std::string out = m_dir.File("tiny-checked.xlsx");
    const std::string styles = ZipMemberText(out, "xl/styles.xml");
    // "cap del comune" is to be looked at: orange.
    EXPECT_THAT(styles, HasSubstr("<fgColor rgb=\"FFE69F00\"/>"));
    // The filter spans the header to row 4 and takes in the three added columns, G to I, though
    // only three rows hold cells.
    EXPECT_THAT(ZipMemberText(out, "xl/worksheets/sheet1.xml"),
                HasSubstr("<autoFilter ref=\"A1:I4\"/>"));
    const std::vector<std::string> rows = Rows(out);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_THAT(rows[2], HasSubstr("G4=00184|H4=RM|I4=cap del comune"));
    // The second sheet has just a Comune column. Bologna has a street table, so with no street
    // given the outcome asks for one, beside the CAP 40100.
    ASSERT_EQ(Run({"--foglio", "Note", in, m_dir.File("note.xlsx")}), 0) << m_err;
    EXPECT_THAT(Rows(m_dir.File("note.xlsx")),
                testing::ElementsAre("A1=Comune|B1=CAP ZIPLO|C1=Prov. ZIPLO|D1=Esito",
                                     "A2=Bologna|B2=40100|C2=BO|D2=via richiesta"));
}

TEST_F(SheetCheckTest, AWorkbookComesThroughStandardInputAndOutput) {
    const std::string bytes = ReadWholeFile(Fixture("clienti.xlsx"));
    ASSERT_EQ(Run({"-", "-"}, bytes), 0) << m_err;
    // These four bytes open a zip's first entry, which shows that the workbook itself went to
    // standard output.
    EXPECT_TRUE(m_out.starts_with("PK\x03\x04"));
#ifndef _WIN32
    // A pipe cannot go back to the start: the workbook is read from memory.
    const std::string fifo = m_dir.File("list.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO to write blocks until someone opens it to read, so the writer needs its own
    // thread while Run reads in this one.
    std::thread writer([&fifo, &bytes] {
        std::FILE* f = std::fopen(fifo.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    });
    const int code = Run({fifo, m_dir.File("piped.xlsx")});
    // The join comes before the ASSERT: a failing ASSERT returns at once, and destroying a thread
    // not yet joined ends the whole program.
    writer.join();
    ASSERT_EQ(code, 0) << m_err;
    EXPECT_EQ(Rows(m_dir.File("piped.xlsx")).size(), 6u);
#endif
}

// A workbook that must stop the run, with the exit code expected and a piece of the error text,
// matched as a substring.
struct RefusedCase {
    const char* name;
    std::vector<ZipEntry> parts; // empty: the bytes of an old Excel workbook
    std::vector<std::string> options;
    int code;
    std::string message;
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

// SheetCheckTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class RefusedWorkbookTest : public SheetCheckTest,
                            public testing::WithParamInterface<RefusedCase> {};

// The rows go in as raw XML, so callers must pass well-formed, escaped markup.
std::string OneSheet(const std::string& rows) {
    return "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
           "<sheetData>" +
           rows + "</sheetData></worksheet>";
}

TEST_P(RefusedWorkbookTest, StopsAndWritesNothing) {
    const std::string in = m_dir.File("list.xlsx");
    if (GetParam().parts.empty()) {
        // The old workbook, 8 + 504 = 512 bytes, is saved under an .xlsx name, so the message
        // expected for it has to come from the content.
        m_dir.Write("list.xlsx",
                    std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(504, '\0'));
    } else {
        MakeZip(in, GetParam().parts);
    }
    // Taken after the input is written, so the list includes it and anything else found later was
    // left by the run.
    const std::vector<std::string> before = Entries();
    std::vector<std::string> args = GetParam().options;
    args.push_back(in);
    EXPECT_EQ(Run(args), GetParam().code);
    EXPECT_THAT(m_err, HasSubstr(GetParam().message));
    EXPECT_EQ(Entries(), before);
}

// Row 1 with the single header Comune in A1; cases append their own rows, numbered from 2 on.
const std::string Header =
    "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Comune</t></is></c></row>";

// XFD is column 16384, the last a sheet has. With the header in A alone, the results take B to D
// and cells to the right move three columns, which a cell in XFD cannot do. A header reaching XFC
// leaves one column free where three are needed. Shared strings count from 0, so with one string
// only index 0 exists and 3 is refused.
INSTANTIATE_TEST_SUITE_P(
    Workbooks, RefusedWorkbookTest,
    testing::Values(
        RefusedCase{"AnOldExcelWorkbook", {}, {}, 1, "Excel 97-2003"},
        RefusedCase{"AZipOfPhotos", {{"foto.jpg", "x"}}, {}, 1, "holds no spreadsheet"},
        RefusedCase{"NoSuchSheet",
                    XlsxParts(OneSheet(Header)),
                    {"--foglio", "Fatture"},
                    1,
                    "no sheet \"Fatture\": its sheets are \"Foglio1\""},
        RefusedCase{"ACellAtTheLastColumnWithNoRoomToMove",
                    XlsxParts(OneSheet(Header + "<row r=\"1048576\"><c r=\"XFD1048576\" "
                                                "t=\"inlineStr\"><is><t>x</t></is></c></row>")),
                    {},
                    1,
                    "row 1048576: a cell in column XFD has no room to move"},
        RefusedCase{"AHeaderReachingTheLastColumn",
                    XlsxParts(OneSheet("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Comune"
                                       "</t></is></c><c r=\"XFC1\"><v>1</v></c></row>")),
                    {},
                    1,
                    "no room for the three columns"},
        RefusedCase{"ASharedStringOutOfRange",
                    XlsxParts(OneSheet(Header + "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>3</v></c>"
                                                "</row>"),
                              "<sst><si><t>x</t></si></sst>"),
                    {},
                    1,
                    "cell A2 names shared string 3 of 1"}),
    CaseName{});

TEST_F(SheetCheckTest, ACapHeldAsANumberLostEveryLeadingZero) {
    // Keeps the fixture's comuni and adds one whose CAP starts with three zeros.
    m_dir.Write("program/comuni-cap.txt",
                FixtureTables().at("comuni-cap.txt") + "ALLUMIERE\t00051\tRM\t058004\r\n");
    const std::string in = m_dir.File("list.xlsx");
    // A number 51 is the CAP 00051; a text "51" is no CAP at all.
    MakeZip(in, XlsxParts(OneSheet("<row r=\"1\"><c t=\"inlineStr\"><is><t>Comune</t></is></c>"
                                   "<c t=\"inlineStr\"><is><t>CAP</t></is></c></row>"
                                   "<row r=\"2\"><c t=\"inlineStr\"><is><t>Allumiere</t></is>"
                                   "</c><c><v>51</v></c></row>"
                                   "<row r=\"3\"><c t=\"inlineStr\"><is><t>Allumiere</t></is>"
                                   "</c><c t=\"inlineStr\"><is><t>51</t></is></c></row>")));
    ASSERT_EQ(Run({in}), 0) << m_err;
    const std::vector<std::string> rows = Rows(m_dir.File("list-checked.xlsx"));
    ASSERT_EQ(rows.size(), 3u);
    // The number 51 is padded to 00051 and agrees with the table, giving "ok"; the list's own cell
    // still shows 51. The text "51" is taken as written, so the row gets the same CAP but the
    // outcome "diverso".
    EXPECT_EQ(rows[1], "A2=Allumiere|B2=51|C2=00051|D2=RM|E2=ok");
    EXPECT_EQ(rows[2], "A3=Allumiere|B3=51|C3=00051|D3=RM|E3=diverso");
}

TEST_F(SheetCheckTest, AnOutputOfTheOtherFormIsRefused) {
    const std::string in = m_dir.Write("clienti.xlsx", ReadWholeFile(Fixture("clienti.xlsx")));
    // Both mismatches of input and output form end with code 2, whichever of the two is the
    // workbook.
    EXPECT_EQ(Run({in, m_dir.File("out.csv")}), 2);
    EXPECT_THAT(m_err, HasSubstr("is a spreadsheet, and its checked list is an .xlsx workbook"));
    const std::string csv = m_dir.Write("clienti.csv", ReadWholeFile(Fixture("clienti.csv")));
    EXPECT_EQ(Run({csv, m_dir.File("out.xlsx")}), 2);
    EXPECT_THAT(m_err, HasSubstr("is CSV, and its checked list is CSV too"));
    // Input and output are both CSV here, so the option alone is at fault, and the code is 1.
    EXPECT_EQ(Run({"--foglio", "1", csv, m_dir.File("out.csv")}), 1);
    EXPECT_THAT(m_err, HasSubstr("--foglio names a sheet, but the list is CSV text"));
    // out.csv was the target of two of the three runs, so this covers both.
    EXPECT_FALSE(fs::exists(m_dir.File("out.csv")));
    EXPECT_FALSE(fs::exists(m_dir.File("out.xlsx")));
}

} // namespace
