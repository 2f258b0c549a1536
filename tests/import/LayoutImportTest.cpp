// Lists the importer knows by their whole header: the Comune di Milano's house numbers with their
// CAPs, in the copy's form and the publisher's, its designation codes, its CAPs of three digits,
// and what its report says.
#include "CaseName.h"
#include "ImportRun.h"
#include "TempDir.h"

#include "StreetImport.h"

#include "text/Cp1252.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

using testing::HasSubstr;

// A list gets the Milano layout by its whole header, so this must keep all eight names, in the
// order of the fields in the rows below. It is written with commas; MakeList puts the form's own
// separator in their place.
constexpr const char* MilanoHeader =
    "CODICE_VIA,AREA,DESCRIZIONE_VIA,CIVICO,BARRATO,CAP,SEZIONE,MUNICIPIO";

// The list's rows in UTF-8, each field apart.
const std::vector<std::vector<std::string>> Milano{
    {"2129", "CSO", "BUENOS AIRES", "1", "", "124", "1201", "3"},
    {"2129", "CSO", "BUENOS AIRES", "2", "", "124", "1201", "3"},
    {"5161", "ALZ", "NAVIGLIO PAVESE", "2", "", "143", "1305", "6"},
    {"5161", "ALZ", "NAVIGLIO PAVESE", "70", "A", "143", "1305", "6"},
    {"5161", "ALZ", "NAVIGLIO PAVESE", "9", "", "142", "1306", "5"},
    {"5161", "ALZ", "NAVIGLIO PAVESE", "20", "", "100", "1305", "6"}, // the generic CAP
    {"5161", "ALZ", "NAVIGLIO PAVESE", "78", "", "142", "1306", "5"},
    {"5161", "ALZ", "NAVIGLIO PAVESE", "396", "", "142", "1306", "5"},
    {"1", "PZA", "DUOMO", "1", "", "121", "1", "1"},
    {"4083", "STR", "DELLA CARITA'", "2", "", "135", "198", "4"},
    {"1693", "VIA", "DI VITTORIO GIUS", "1", "", "153", "1102", "7"},
    {"9001", "VIA", "CANT\xC3\x99", "3", "", "123", "30", "1"},
    {"1044", "CSO", "SEMPIONE", "60", "A", "54", "1428", "8"}, // a stray CAP
};

// What the thirteen rows come to, in cp1252, sorted by street and then by CAP. A street within one
// CAP gets its district in the last field. NAVIGLIO PAVESE lies in two CAPs, so its rows carry
// house-number runs instead: 9, 78 and 396 under 142 give "disp. 9; pari 78-396", while 2 and 70
// under 143 give "pari 2-70". Number 20 has the generic CAP and leaves no trace, and SEMPIONE,
// whose single row has the CAP 54, is missing altogether.
const std::string MilanoTable = "BUENOS AIRES (CORSO)\t20124\tMI\tMunicipio 3\r\n"
                                "CANT\xD9 (VIA)\t20123\tMI\tMunicipio 1\r\n"
                                "DELLA CARITA' (STRADA)\t20135\tMI\tMunicipio 4\r\n"
                                "DI VITTORIO GIUS (VIA)\t20153\tMI\tMunicipio 7\r\n"
                                "DUOMO (PIAZZA)\t20121\tMI\tMunicipio 1\r\n"
                                "NAVIGLIO PAVESE (ALZAIA)\t20142\tMI\tdisp. 9; pari 78-396\r\n"
                                "NAVIGLIO PAVESE (ALZAIA)\t20143\tMI\tpari 2-70\r\n";

// One way of writing the same rows to a file. The tests take their expected separator and encoding
// from it too, so a new form needs no new expectations.
struct ListForm {
    const char* name;
    char separator;
    bool latin1;
    const char* lineEnd;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ListForm. Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const ListForm& f, std::ostream* os) {
    *os << f.name;
}

// The list as a file of the given form: separator, encoding and line ends.
std::string MakeList(const std::vector<std::vector<std::string>>& rows, const ListForm& form,
                     std::string header = MilanoHeader) {
    // The header comes by value, so it can be changed in place without touching MilanoHeader.
    // Fields are written without quotes or escapes: a row given here must hold neither the form's
    // separator nor a line end.
    for (char& c : header) {
        c = c == ',' ? form.separator : c;
    }
    std::string text = header + form.lineEnd;
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            // The separator goes before each field but the first, so an empty field such as
            // BARRATO still keeps its place between two separators and the later columns do not
            // shift.
            text += (i == 0 ? "" : std::string(1, form.separator)) + row[i];
        }
        text += form.lineEnd;
    }
    // The text is built in UTF-8 and converted as a whole at the end, so the rows need to be
    // spelled once. Of the Milano rows this changes just CANTÙ, whose bytes C3 99 become the
    // single byte D9.
    return form.latin1 ? Utf8ToCp1252(text).Bytes : text;
}

// The two forms differ in separator, encoding and line end at once, so a list read with the wrong
// guess for one of them cannot give the expected table.
const ListForm Copy{"CopyUtf8Comma", ',', false, "\n"};
const ListForm Publisher{"PublisherLatin1Semicolon", ';', true, "\r\n"};

class MilanoListTest : public testing::TestWithParam<ListForm> {};

// Both forms are held to the same table and the same counts; the encoding and the separator are
// the two values expected to differ between them.
TEST_P(MilanoListTest, IsKnownByItsHeaderAndFoldedIntoMilanosTable) {
    const ImportResult r = ImportStreets(MakeList(Milano, GetParam()), "MI");
    EXPECT_EQ(r.Table, MilanoTable);
    const ImportReport& report = r.Report;
    EXPECT_EQ(report.Layout, "Comune di Milano, stradario dei civici");
    // The CANTÙ row is what makes this check possible. In the publisher's form its D9 is followed
    // by a semicolon, which is not valid UTF-8; without that row both files would be plain ASCII
    // and nothing would tell the encodings apart.
    EXPECT_EQ(report.Encoding, GetParam().latin1 ? TextEncoding::Cp1252 : TextEncoding::Utf8);
    EXPECT_EQ(report.Separator, GetParam().separator);
    EXPECT_THAT(report.ColumnsUsed,
                testing::ElementsAre("designation: AREA", "street name: DESCRIZIONE_VIA",
                                     "CAP: CAP", "house number: CIVICO", "district: MUNICIPIO"));
    // The counts must add up: 13 rows read are 11 with a completed CAP, 1 with the generic CAP and
    // 1 without a usable CAP. A row added to Milano changes this sum and usually the table as
    // well.
    EXPECT_EQ(report.RowsRead, 13u);
    EXPECT_EQ(report.Streets, 6u);
    // One more than the streets, because NAVIGLIO PAVESE has a row for each of its two CAPs.
    EXPECT_EQ(report.TableRows, 7u);
    EXPECT_EQ(report.CompletedCaps, 11u);
    // Completing 124 to 20124 and padding it to 00124 are counted apart. A list of this layout
    // must not have its CAPs padded.
    EXPECT_EQ(report.PaddedCaps, 0u);
    EXPECT_EQ(report.SkippedGenericCap, 1u);
    // This is the row with CAP 54. Two digits are neither completed nor padded, so it counts as a
    // row without a CAP and not as a generic one.
    EXPECT_EQ(report.SkippedNoCap, 1u);
    EXPECT_EQ(report.SkippedNoName, 0u);
    EXPECT_TRUE(report.UnknownCodes.empty());
    EXPECT_EQ(report.DesignationCodes, (std::map<std::string, std::string>{{"ALZ", "ALZAIA"},
                                                                           {"CSO", "CORSO"},
                                                                           {"PZA", "PIAZZA"},
                                                                           {"STR", "STRADA"},
                                                                           {"VIA", "VIA"}}));
}

INSTANTIATE_TEST_SUITE_P(Forms, MilanoListTest, testing::Values(Copy, Publisher), CaseName{});

// A designation code with a street as the list writes them, and the place as the table's first
// field must show it: the name first, then the designation in brackets.
struct CodeCase {
    const char* name;
    std::string code;
    std::string street;
    std::string place;
};

void PrintTo(const CodeCase& c, std::ostream* os) {
    *os << c.name;
}

class DesignationCodeTest : public testing::TestWithParam<CodeCase> {};

// The list has a single row, so the whole table can be compared. This shows the code written out
// and also that nothing else was done to the name beyond what the case expects.
TEST_P(DesignationCodeTest, IsWrittenOut) {
    const ImportResult r = ImportStreets(
        MakeList({{"1", GetParam().code, GetParam().street, "1", "", "121", "1", "1"}}, Copy),
        "MI");
    EXPECT_EQ(r.Table, GetParam().place + "\t20121\tMI\tMunicipio 1\r\n");
    // Checked apart from the table, since a code that is not known is also put in brackets and
    // would differ there just by its spelling.
    EXPECT_TRUE(r.Report.UnknownCodes.empty());
}

// Every code of the Comune's list, with one of its streets.
INSTANTIATE_TEST_SUITE_P(
    Codes, DesignationCodeTest,
    testing::Values(
        CodeCase{"Alzaia", "ALZ", "NAVIGLIO GRANDE", "NAVIGLIO GRANDE (ALZAIA)"},
        CodeCase{"Bastioni", "BNI", "PORTA VOLTA", "PORTA VOLTA (BASTIONI)"},
        CodeCase{"BastioniOtherCode", "BST", "PORTA NUOVA", "PORTA NUOVA (BASTIONI)"},
        CodeCase{"Corso", "CSO", "BUENOS AIRES", "BUENOS AIRES (CORSO)"},
        CodeCase{"Galleria", "GLL", "DE CRISTOFORIS", "DE CRISTOFORIS (GALLERIA)"},
        CodeCase{"Giardino", "GNO", "CALDERINI ARISTIDE", "CALDERINI ARISTIDE (GIARDINO)"},
        CodeCase{"Largo", "LGO", "LA FOPPA", "LA FOPPA (LARGO)"},
        CodeCase{"Passaggio", "PAS", "DUOMO", "DUOMO (PASSAGGIO)"},
        CodeCase{"Parco", "PCO", "IN MEMORIA DEI MARTI", "IN MEMORIA DEI MARTI (PARCO)"},
        CodeCase{"Piazzale", "PLE", "PRINC.SA CLOTILDE", "PRINC.SA CLOTILDE (PIAZZALE)"},
        CodeCase{"Piazzetta", "PTA", "DELL'AMORE", "DELL'AMORE (PIAZZETTA)"},
        CodeCase{"Piazza", "PZA", "DUOMO", "DUOMO (PIAZZA)"},
        CodeCase{"Ripa", "RIP", "PORTA TICINESE", "PORTA TICINESE (RIPA)"},
        CodeCase{"Strada", "SDA", "PAULLESE", "PAULLESE (STRADA)"},
        CodeCase{"Sito", "STO", "GUASTALLA", "GUASTALLA (SITO)"},
        CodeCase{"StradaOtherCode", "STR", "DELLA CARITA'", "DELLA CARITA' (STRADA)"},
        CodeCase{"Via", "VIA", "A.DEL SARTO", "A.DEL SARTO (VIA)"},
        CodeCase{"Viale", "VLE", "MONTE SANTO", "MONTE SANTO (VIALE)"},
        CodeCase{"Vicolo", "VLO", "CIOVASSO", "CIOVASSO (VICOLO)"},
        // Names stay as the Comune writes them, surname first: a leading DI is no article.
        CodeCase{"SurnameFirst", "VIA", "ABBA GIUSEPPE C", "ABBA GIUSEPPE C (VIA)"},
        CodeCase{"LeadingDiStaysInTheName", "VIA", "DI VITTORIO GIUS", "DI VITTORIO GIUS (VIA)"},
        CodeCase{"ElisionTidied", "VIA", "DELL' ORTO UBERTO", "DELL'ORTO UBERTO (VIA)"},
        CodeCase{"LowerCaseCode", "vle", "Monte Santo", "MONTE SANTO (VIALE)"}),
    CaseName{});

// A CAP as the list gives it and as the table must show it. When the row is left out, generic says
// which of the two counters must go up.
struct CapCase {
    const char* name;
    std::string cap;
    std::string written; // empty: the row is left out
    bool generic;
};

void PrintTo(const CapCase& c, std::ostream* os) {
    *os << c.name;
}

class MilanoCapTest : public testing::TestWithParam<CapCase> {};

TEST_P(MilanoCapTest, IsCompletedWithTheCitysPrefix) {
    // The second row has a good CAP in all cases, so the table is not empty even when the row
    // under test is left out, and the test can see that one bad row does not take others with it.
    const std::string list = MakeList({{"1", "PZA", "DUOMO", "1", "", GetParam().cap, "1", "1"},
                                       {"2", "VIA", "ALTRA", "1", "", "121", "1", "1"}},
                                      Copy);
    const ImportResult r = ImportStreets(list, "MI");
    // Stays empty when the row is to be left out; otherwise it is the row up to its district,
    // which is added below.
    const std::string duomo =
        GetParam().written.empty() ? "" : "DUOMO (PIAZZA)\t" + GetParam().written + "\tMI\t";
    // ALTRA comes first although it was given second, because the table is sorted by name.
    EXPECT_EQ(r.Table, "ALTRA (VIA)\t20121\tMI\tMunicipio 1\r\n" +
                           (duomo.empty() ? "" : duomo + "Municipio 1\r\n"));
    EXPECT_EQ(r.Report.SkippedGenericCap, GetParam().generic ? 1u : 0u);
    // A row left out is counted once: as generic or as lacking a CAP, never as both. For "100" the
    // counters are 1 and 0, for "54" they are 0 and 1.
    EXPECT_EQ(r.Report.SkippedNoCap, GetParam().written.empty() && !GetParam().generic ? 1u : 0u);
    EXPECT_EQ(r.Report.PaddedCaps, 0u);
}

// The generic CAP must be known both as 100 and as 20100, so the check cannot rest on the short
// form alone. Four digits are refused: padding 1380 to 01380 would be right for a list that lost
// its leading zeros, but a CAP of Milano does not begin with one.
INSTANTIATE_TEST_SUITE_P(
    Cases, MilanoCapTest,
    testing::Values(CapCase{"LastThreeDigits", "138", "20138", false},
                    CapCase{"WhiteSpaceAround", " 162 ", "20162", false},
                    CapCase{"FiveDigitsStandAsTheyAre", "20138", "20138", false},
                    CapCase{"GenericCode", "100", "", true},
                    CapCase{"GenericCodeWhole", "20100", "", true},
                    CapCase{"TwoDigits", "54", "", false},
                    CapCase{"FourDigitsAreNoZerosLost", "1380", "", false},
                    CapCase{"Empty", "", "", false}, CapCase{"NotDigits", "1A8", "", false}),
    CaseName{});

// Runs the whole tool, because the line on unknown codes belongs to the printed report and not to
// the table.
TEST(MilanoLayoutTest, UnknownCodeIsWrittenAsItStandsAndReported) {
    TempDir dir;
    const std::string csv =
        dir.Write("stradario.csv", MakeList({{"1", "PZA", "DUOMO", "1", "", "121", "1", "1"},
                                             {"2", "XYZ", "FANTASIA", "1", "", "122", "1", "1"},
                                             {"2", "XYZ", "FANTASIA", "3", "", "122", "1", "1"},
                                             {"3", "", "SENZA AREA", "1", "", "123", "1", "1"}},
                                            Copy));
    const ToolRun run = RunTool({"Milano", csv}, dir.Path());
    ASSERT_EQ(run.code, 0) << run.err;
    // An unknown code stands in the brackets as it is. An empty code gives no brackets at all, yet
    // it is still reported below.
    EXPECT_EQ(ReadWholeFile(dir.File("milano.txt")), "DUOMO (PIAZZA)\t20121\tMI\tMunicipio 1\r\n"
                                                     "FANTASIA (XYZ)\t20122\tMI\tMunicipio 1\r\n"
                                                     "SENZA AREA\t20123\tMI\tMunicipio 1\r\n");
    // The counts are rows and not streets: FANTASIA is one line of the table but XYZ is counted
    // twice, for its numbers 1 and 3.
    EXPECT_THAT(run.out, HasSubstr("designation codes not known, written as they stand: "
                                   "\"\" (1 row), \"XYZ\" (2 rows)\n"));
    // The line end is part of the expected text, so it also shows that XYZ is not listed among the
    // codes written out.
    EXPECT_THAT(run.out, HasSubstr("designation codes written out: PZA PIAZZA\n"));
}

// Uses the publisher's form and the city in lower case; the table must still come out as
// milano.txt with the same bytes as in the tests above.
TEST(MilanoLayoutTest, ReportNamesTheLayoutAndWhatWasLeftOut) {
    TempDir dir;
    const std::string csv = dir.Write("stradario.csv", MakeList(Milano, Publisher));
    const ToolRun run = RunTool({"milano", csv}, dir.Path());
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(ReadWholeFile(dir.File("milano.txt")), MilanoTable);
    EXPECT_THAT(run.out, HasSubstr("(cp1252, separator \";\"; designation: AREA, street name: "
                                   "DESCRIZIONE_VIA, CAP: CAP, house number: CIVICO, district: "
                                   "MUNICIPIO)\nlayout: Comune di Milano, stradario dei "
                                   "civici\nrows read: 13\n"));
    // The total is the sum of the four reasons: 1 + 0 + 0 + 1 = 2. Reasons with a count of zero
    // are printed too.
    EXPECT_THAT(run.out, HasSubstr("rows skipped: 2 (without a five-digit CAP: 1, without a "
                                   "street name: 0, with too few fields: 0, with the generic "
                                   "CAP 20100: 1)\n"));
    EXPECT_THAT(run.out, HasSubstr("CAPs of three digits completed with 20: 11\n"));
    EXPECT_THAT(run.out, HasSubstr("designation codes written out: ALZ ALZAIA, CSO CORSO, PZA "
                                   "PIAZZA, STR STRADA, VIA VIA\n"));
    // No CAP was padded, so the report must not speak of leading zeros; the completed CAPs have
    // their own line.
    EXPECT_THAT(run.out, testing::Not(HasSubstr("leading zeros")));
    EXPECT_EQ(run.err, "");
}

// Completing three digits with 20 holds for Milano alone, so the tool must stop instead of giving
// another city false CAPs. The old roma.txt is there to show that a refused import leaves an
// existing table as it was.
TEST(MilanoLayoutTest, IsRefusedForAnotherCity) {
    TempDir dir;
    const std::string csv = dir.Write("stradario.csv", MakeList(Milano, Copy));
    dir.Write("roma.txt", "OLD\r\n");
    const ToolRun run = RunTool({"Roma", csv}, dir.Path());
    EXPECT_EQ(run.code, 1);
    EXPECT_THAT(run.err, HasSubstr("the list has the layout Comune di Milano, stradario dei "
                                   "civici: its CAPs are Milano's, given by their last three "
                                   "digits; import it as Milano"));
    EXPECT_EQ(ReadWholeFile(dir.File("roma.txt")), "OLD\r\n");
}

TEST(MilanoLayoutTest, OnlyTheWholeHeaderMakesTheLayout) {
    // Without CODICE_VIA and BARRATO it is a list like any other: no codes, zeros padded.
    const ImportResult r =
        ImportStreets("AREA,DESCRIZIONE_VIA,CIVICO,CAP,MUNICIPIO\nPZA,DUOMO,1,121,1\n", "MI");
    // The district is the bare "1" here: the word Municipio, like the designation in brackets,
    // comes from the known layout.
    EXPECT_EQ(r.Table, "DUOMO\t00121\tMI\t1\r\n");
    EXPECT_EQ(r.Report.Layout, "");
    EXPECT_EQ(r.Report.PaddedCaps, 1u);
    EXPECT_EQ(r.Report.CompletedCaps, 0u);
}

// Columns are found by their names, without regard to letter case, and not by their places. The
// fields of the row are turned round together with the header, so reading them in the usual order
// would give a wrong table.
TEST(MilanoLayoutTest, HeaderInAnyOrderAndLetterCase) {
    const ImportResult r = ImportStreets("municipio;cap;barrato;civico;descrizione_via;area;"
                                         "codice_via\r\n1;121;;1;DUOMO;PZA;1\r\n",
                                         "MI");
    EXPECT_EQ(r.Table, "DUOMO (PIAZZA)\t20121\tMI\tMunicipio 1\r\n");
    EXPECT_EQ(r.Report.Layout, "Comune di Milano, stradario dei civici");
}

} // namespace
