// The street importer: whole CSV imports in every encoding and layout, bad input, the command
// line and the program.
#include "CaseName.h"
#include "ImportRun.h"
#include "TempDir.h"

#include "StreetImport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace {

using testing::HasSubstr;

// ---- whole imports -------------------------------------------------------------------------

struct CsvFormat {
    // Also what PrintTo shows for the case, so a failure reads "CommaCp1252" and not the raw
    // struct.
    const char* name;
    char separator;
    // When set, MakeCsv turns each UTF-8 ì into its single cp1252 byte as its last step.
    bool cp1252;
    bool byteOrderMark;
    const char* lineEnd;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CsvFormat; without it the parameter would be printed as a dump of its bytes. The PrintTo
// overloads for the other case types work the same way.
void PrintTo(const CsvFormat& c, std::ostream* os) {
    *os << c.name;
}

// A CSV text from UTF-8 fields; fields holding the separator or a quote are quoted, a field
// given with its quotes stays as it is.
std::string MakeCsv(const std::vector<std::vector<std::string>>& rows, const CsvFormat& f) {
    // The mark goes in front of the whole text, before the first header name, so an importer that
    // kept it would see a different first column name.
    std::string text = f.byteOrderMark ? "\xEF\xBB\xBF" : "";
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            std::string field = row[i];
            // A leading quote marks the field as already quoted, so the NICOLO' row passes through
            // unchanged. The district "San Vitale; Irnerio, zona universitaria" holds both
            // separators and so gets quoted in every format.
            if (field.find('"') != 0 && (field.find(f.separator) != std::string::npos ||
                                         field.find('"') != std::string::npos)) {
                std::string quoted = "\"";
                for (const char c : field) {
                    // Inside a quoted field a quote is written twice: a"b comes out as "a""b".
                    quoted += c == '"' ? "\"\"" : std::string(1, c);
                }
                field = quoted + "\"";
            }
            // The separator goes before each field but the first, and rows are not filled up to
            // the header's width. That leaves the VIA CORTA row with two fields where the header
            // has four.
            text += (i == 0 ? "" : std::string(1, f.separator)) + field;
        }
        // The last row gets a line end as well, so the text never stops in the middle of a record.
        text += f.lineEnd;
    }
    if (f.cp1252) {
        // Each pass removes one two-byte sequence and puts in a byte that cannot form a new one,
        // so the loop ends. Any other non-ASCII letter added to a fixture would stay UTF-8 and
        // make the file mixed.
        for (std::size_t at; (at = text.find("\xC3\xAC")) != std::string::npos;) {
            text.replace(at, 2, 1, '\xEC'); // the fixture's only non-ASCII letter, ì
        }
    }
    return text;
}

// One header and 16 data rows, of which 12 reach the table. Two lack a usable CAP (MAGGIORE 1 with
// an empty one, DELLO STALLO with "0"), one has no name and one is too short. The counts in the
// tests below depend on this, so a row added here changes them too.
const std::vector<std::vector<std::string>> Register{
    {"Denominazione", "Civico", "CAP", "Quartiere"},
    {"VIA DELL'ABBADIA", "1", "40122", "Porto"},
    {"VIA DELL'ABBADIA", "3", "40122", "Porto"},
    {"VIA EMILIA PONENTE", "1", "40133", "Reno"},
    {"VIA EMILIA PONENTE", "3", "40133", "Reno"},
    {"VIA EMILIA PONENTE", "5", "40132", "Borgo Panigale"},
    {"VIA EMILIA PONENTE", "7", "40133", "Reno"},
    {"VIA EMILIA PONENTE", "2", "40133", "Reno"},
    {"VIA EMILIA PONENTE", "4/A", "40133", "Reno"},
    {"PIAZZA MAGGIORE", "1", "", "Santo Stefano"},
    {"PIAZZA MAGGIORE", "6", "40124", "Santo Stefano"},
    {"VIA DELLO STALLO", "24", "0", "San Vitale"},
    {"LA CASTIGLIA", "1", "40137", "Santo Stefano"},
    {"via forl\xC3\xAC", "5", "40121", "San Vitale; Irnerio, zona universitaria"},
    {"", "9", "40121", "Porto"},
    {"VIA CORTA", "5"},
    {"\"VIA NICOLO' DELL'ABATE\"", "11", "40133", "Reno"},
};

// The expected table, in cp1252 with CRLF whatever the input format. EMILIA PONENTE has two CAPs,
// so its rows carry house numbers in place of the district. Number 5 belongs to 40132 and breaks
// the odd run of 40133 into "1-3, 7", while 2 and 4/A fold into "pari 2-4". The other streets have
// one CAP each and keep their district.
const std::string RegisterTable = "ABBADIA (VIA DELL')\t40122\tBO\tPorto\r\n"
                                  "EMILIA PONENTE (VIA)\t40132\tBO\tdisp. 5\r\n"
                                  "EMILIA PONENTE (VIA)\t40133\tBO\tdisp. 1-3, 7; pari 2-4\r\n"
                                  "FORL\xCC (VIA)\t40121\tBO\tSan Vitale; Irnerio, zona "
                                  "universitaria\r\n"
                                  "LA CASTIGLIA\t40137\tBO\tSanto Stefano\r\n"
                                  "MAGGIORE (PIAZZA)\t40124\tBO\tSanto Stefano\r\n"
                                  "NICOLO' DELL'ABATE (VIA)\t40133\tBO\tReno\r\n";

// Each format carries the same register, so encoding, separator, mark and line end must leave no
// trace in the table.
class RegisterImportTest : public testing::TestWithParam<CsvFormat> {};

TEST_P(RegisterImportTest, FoldsHouseNumbersIntoStreets) {
    const ImportResult r = ImportStreets(MakeCsv(Register, GetParam()), "BO");
    EXPECT_EQ(r.Table, RegisterTable);
    // The cp1252 formats carry no hint of their encoding: it has to be recognised from the lone
    // \xEC byte in "via forlì".
    EXPECT_EQ(r.Report.Encoding, GetParam().cp1252 ? TextEncoding::Cp1252 : TextEncoding::Utf8);
    EXPECT_FALSE(r.Report.Mixed);
    EXPECT_EQ(r.Report.Separator, GetParam().separator);
    // The header is not counted but skipped rows are: 12 used, 2 without a CAP, 1 without a name
    // and 1 too short make 16.
    EXPECT_EQ(r.Report.RowsRead, 16u);
    // Streets and table rows differ by one because EMILIA PONENTE takes a row for each of its two
    // CAPs.
    EXPECT_EQ(r.Report.Streets, 6u);
    EXPECT_EQ(r.Report.TableRows, 7u);
    EXPECT_EQ(r.Report.SkippedNoCap, 2u);
    EXPECT_EQ(r.Report.SkippedNoName, 1u);
    EXPECT_EQ(r.Report.SkippedShort, 1u);
    // The ì has a cp1252 byte of its own, so no character has to be replaced.
    EXPECT_EQ(r.Report.Approximated, 0u);
}

INSTANTIATE_TEST_SUITE_P(Formats, RegisterImportTest,
                         testing::Values(CsvFormat{"SemicolonUtf8", ';', false, false, "\r\n"},
                                         CsvFormat{"CommaCp1252", ',', true, false, "\n"},
                                         CsvFormat{"SemicolonCp1252", ';', true, false, "\r\n"},
                                         CsvFormat{"CommaUtf8WithMark", ',', false, true, "\r\n"}),
                         CaseName{});

// The designation and the name are joined before the street is turned round: "P.ZZA" and "DI
// SPAGNA" give "SPAGNA (PIAZZA DI)". With an empty designation it is taken from the name, as for
// VIALE TRASTEVERE; a designation without a name is skipped. DEL CORSO has two CAPs but there is
// no house-number column, so both of its rows keep the district.
TEST(ImportStreetsTest, SeparateDesignationAndNameColumns) {
    const std::string csv = "DUG,DUF,CAP,Municipio\r\n"
                            "VIA,DEL CORSO,00186,I\r\n"
                            "VIA,DEL CORSO,00187,I\r\n"
                            "P.ZZA,DI SPAGNA,00187,I\r\n"
                            "LOCALITA',CASTEL DI LEVA,00134,IX\r\n"
                            ",VIALE TRASTEVERE,00153,XII\r\n"
                            "VICOLO,,00186,I\r\n";
    const ImportResult r = ImportStreets(csv, "RM");
    EXPECT_EQ(r.Table, "CASTEL DI LEVA (LOCALIT\xC0)\t00134\tRM\tIX\r\n"
                       "CORSO (VIA DEL)\t00186\tRM\tI\r\n"
                       "CORSO (VIA DEL)\t00187\tRM\tI\r\n"
                       "SPAGNA (PIAZZA DI)\t00187\tRM\tI\r\n"
                       "TRASTEVERE (VIALE)\t00153\tRM\tXII\r\n");
    EXPECT_EQ(r.Report.SkippedNoName, 1u);
    // The list gives the role first and the header's own spelling after it. A role without a
    // column, here the house number, has no entry.
    EXPECT_THAT(r.Report.ColumnsUsed, testing::ElementsAre("designation: DUG", "street name: DUF",
                                                           "CAP: CAP", "district: Municipio"));
}

TEST(ImportStreetsTest, ShortCapsGetTheirLeadingZerosBack) {
    // Three or four digits are padded to five, while two digits, six digits and all zeros count as
    // no CAP. The VIA ROMA row also shows that a bracketed addition moves behind a dash, since the
    // brackets in the table hold the designation.
    const ImportResult r = ImportStreets("INDIRIZZO;CAP\n"
                                         "VIA CAVOUR;184\n"     // a spreadsheet's 00184
                                         "VIA NAZIONALE;0184\n" // 00184 too
                                         "VIA MARSALA;00185\n"
                                         "VIA ROMA (TRATTO PEDONALE);187\n"
                                         "VIA ZERO;000\n" // no CAP is 00000
                                         "VIA CORTA;84\n"
                                         "VIA LUNGA;001840\n",
                                         "RM");
    EXPECT_EQ(r.Table, "CAVOUR (VIA)\t00184\tRM\t\r\n"
                       "MARSALA (VIA)\t00185\tRM\t\r\n"
                       "NAZIONALE (VIA)\t00184\tRM\t\r\n"
                       "ROMA - TRATTO PEDONALE (VIA)\t00187\tRM\t\r\n");
    // Padded are 184, 0184 and 187; 00185 already has five digits and is not counted.
    EXPECT_EQ(r.Report.PaddedCaps, 3u);
    // Skipped are 000, 84 and 001840.
    EXPECT_EQ(r.Report.SkippedNoCap, 3u);
}

// The UTF-8 text in UTF-16 of either byte order, with its byte-order mark when asked.
std::string Utf16(std::string_view utf8, bool bigEndian, bool mark = true) {
    // The mark is added as an ordinary unit, so the loop below writes it in the chosen byte order:
    // FF FE for little-endian, FE FF for big-endian.
    std::u16string units = mark ? u"\uFEFF" : u"";
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // Plain char may be signed; without the cast a byte such as \xC3 would be negative and
        // pass for ASCII in the comparison below.
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            units += static_cast<char16_t>(c);
        } else { // the fixtures hold two-byte sequences only
            // Five bits of the lead byte and six of the next one make the unit: C3 AC gives 0x03
            // << 6 | 0x2C = 0xEC, which is ì. The ++i here consumes the second byte, so the text
            // must not end after a lead byte.
            units += static_cast<char16_t>((c & 0x1F) << 6 |
                                           (static_cast<unsigned char>(utf8[++i]) & 0x3F));
        }
    }
    std::string bytes;
    for (const char16_t u : units) {
        const char hi = static_cast<char>(u >> 8);
        const char lo = static_cast<char>(u & 0xFF);
        bytes += bigEndian ? hi : lo;
        bytes += bigEndian ? lo : hi;
    }
    return bytes;
}

TEST(ImportStreetsTest, ReadsUtf16ByItsByteOrderMark) {
    // The text is built without a UTF-8 mark because that is a three-byte sequence, which Utf16
    // cannot convert. Utf16 adds the UTF-16 mark itself.
    const std::string csv = MakeCsv(Register, CsvFormat{"Utf8", ';', false, false, "\r\n"});
    for (const bool bigEndian : {false, true}) {
        const ImportResult r = ImportStreets(Utf16(csv, bigEndian), "BO");
        // The loop value is added to the message so that a failure tells which byte order it came
        // from.
        EXPECT_EQ(r.Table, RegisterTable) << bigEndian;
        EXPECT_EQ(r.Report.Encoding, bigEndian ? TextEncoding::Utf16Be : TextEncoding::Utf16Le);
        EXPECT_EQ(r.Report.RowsRead, 16u);
        EXPECT_EQ(r.Report.Approximated, 0u);
    }
}

// Ł has a near letter and becomes L; the Chinese character has none and becomes a question mark.
// Both count as approximated, once for each character and not for each byte.
TEST(ImportStreetsTest, CharactersOutsideCp1252AreCounted) {
    const ImportResult r = ImportStreets(
        "INDIRIZZO;CAP\nVIA \xC5\x81UKASIEWICZ;00100\nVIA \xE5\x8C\x97;00100\n", "RM");
    EXPECT_EQ(r.Table, "? (VIA)\t00100\tRM\t\r\nLUKASIEWICZ (VIA)\t00100\tRM\t\r\n");
    EXPECT_EQ(r.Report.Approximated, 2u);
}

TEST(ImportStreetsTest, EachFieldIsReadInItsOwnEncoding) {
    // A cp1252 file into which a UTF-8 row was pasted, and the other way round.
    const std::string cp1252First = "DENOMINAZIONE;CAP\r\nVIA FORL\xCC;47121\r\n"
                                    "VIA CANT\xC3\x99;22063\r\n";
    // The same two rows the other way round, so the encoding of the first row cannot decide how
    // the second is read.
    const std::string utf8First = "DENOMINAZIONE;CAP\r\nVIA CANT\xC3\x99;22063\r\n"
                                  "VIA FORL\xCC;47121\r\n";
    for (const std::string& csv : {cp1252First, utf8First}) {
        const ImportResult r = ImportStreets(csv, "FC");
        // \xCC with no continuation byte after it is not valid UTF-8 and is read as cp1252 Ì,
        // while C3 99 is valid and is read as Ù. Both are then written as one cp1252 byte. Reading
        // the whole file in one encoding would spoil one of the two names.
        EXPECT_EQ(r.Table, "CANT\xD9 (VIA)\t22063\tFC\t\r\nFORL\xCC (VIA)\t47121\tFC\t\r\n");
        EXPECT_TRUE(r.Report.Mixed);
        EXPECT_EQ(r.Report.EncodingText(), "UTF-8 and cp1252, field by field");
    }
}

struct HeaderCase {
    const char* name;
    // Kept as std::string, like the expected table, so that the comparison goes by content and not
    // by pointer.
    std::string csv;
    std::string table;
};

void PrintTo(const HeaderCase& c, std::ostream* os) {
    *os << c.name;
}

class HeaderSpellingTest : public testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderSpellingTest, FindsTheColumns) {
    // Only the table is compared: a column given the wrong role shows up as a wrong or missing
    // field in it.
    EXPECT_EQ(ImportStreets(GetParam().csv, "RM").Table, GetParam().table);
}

// Header names are matched whatever their case, dots, spaces, quotes, accents or position. In
// AccentedHeader the district comes from Municipalità, and the Località column with VENEZIA does
// not reach the table. The RM in each row is the province passed by the test, not something read
// from the CSV.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeaderSpellingTest,
    testing::Values(
        HeaderCase{"SpacesDotsAndCase",
                   "Nome Via;C.A.P.;N. civico;Circoscrizione\r\nVia Roma;00100;3;"
                   "Centro\r\n",
                   "ROMA (VIA)\t00100\tRM\tCentro\r\n"},
        HeaderCase{"OtherWords", "INDIRIZZO,Codice Postale\nPiazza Navona,00186\n",
                   "NAVONA (PIAZZA)\t00186\tRM\t\r\n"},
        HeaderCase{"QuotedHeaderAfterByteOrderMark",
                   "\xEF\xBB\xBF\"Toponimo\";\"Cap\"\r\n\"Largo Argentina\";\"00186\"\r\n",
                   "ARGENTINA (LARGO)\t00186\tRM\t\r\n"},
        HeaderCase{"DesignationColumn", "Tipo via;Nome;Cap\nVia;dei Fori Imperiali;00186\n",
                   "FORI IMPERIALI (VIA DEI)\t00186\tRM\t\r\n"},
        HeaderCase{"AccentedHeader",
                   "Denominazione;CAP;Localit\xC3\xA0;Municipalit\xC3\xA0\n"
                   "Calle Larga;30124;VENEZIA;San Marco\n",
                   "LARGA (CALLE)\t30124\tRM\tSan Marco\r\n"},
        HeaderCase{"ColumnsInAnyOrder", "quartiere;cap;civico;denominazione\nX;00100;1;VIA A\n",
                   "A (VIA)\t00100\tRM\tX\r\n"}),
    CaseName{});

struct BadCase {
    const char* name;
    std::string csv;
    // A part of the expected message, so a case can leave out the wording around it.
    std::string message;
};

void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.name;
}

class BadInputTest : public testing::TestWithParam<BadCase> {};

TEST_P(BadInputTest, IsRefusedWithAClearMessage) {
    try {
        // A try block takes the place of EXPECT_THROW because the text of the error is checked
        // too. An exception of another type is not caught here and GoogleTest reports it as a
        // failure.
        ImportStreets(GetParam().csv, "BO");
        FAIL() << "no error";
    } catch (const ImportError& e) {
        EXPECT_THAT(e.what(), HasSubstr(GetParam().message));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadInputTest,
    testing::Values(BadCase{"Empty", "", "the file is empty"},
                    BadCase{"OnlyBlankLines", " \r\n\r\n", "the file is empty"},
                    BadCase{"NoSeparator", "DENOMINAZIONE\r\nVIA ROMA\r\n",
                            "neither \";\" nor \",\""},
                    BadCase{"MissingCapColumn", "DENOMINAZIONE;CIVICO\r\nVIA ROMA;1\r\n",
                            "no CAP column: the header has DENOMINAZIONE, CIVICO"},
                    BadCase{"MissingNameColumn", "CIVICO;CAP\r\n1;40121\r\n",
                            "no street-name column: the header has CIVICO, CAP"},
                    BadCase{"UnclosedQuote", "DENOMINAZIONE;CAP\r\n\"VIA ROMA;40121\r\n",
                            "line 2: a quoted field is not closed"},
                    BadCase{"NoUsableRow", "DENOMINAZIONE;CAP\r\nVIA ROMA;0\r\n;40121\r\n",
                            "no row has a street name and a five-digit CAP (2 rows read)"},
                    BadCase{"HeaderOnly", "DENOMINAZIONE;CAP\r\n", "(0 rows read)"},
                    BadCase{"Utf16WithoutByteOrderMark",
                            Utf16("DENOMINAZIONE;CAP\r\nVIA ROMA;40121\r\n", false, false),
                            "it looks like UTF-16 without a byte-order mark"},
                    BadCase{"Utf16BigEndianWithoutByteOrderMark",
                            Utf16("DENOMINAZIONE;CAP\r\nVIA ROMA;40121\r\n", true, false),
                            "UTF-16 without a byte-order mark"},
                    BadCase{"NulByteInARow",
                            std::string("DENOMINAZIONE;CAP\r\nVIA ROMA;40121\r\nVIA\0;1\r\n", 43),
                            "NUL bytes: it is not a text file"},
                    BadCase{"RecordOverTheLimitNamesItsLine",
                            "DENOMINAZIONE;CAP\r\nVIA ROMA;40121\r\nVIA " +
                                std::string(2 << 20, 'X') + ";40121\r\n",
                            "line 3: a record is longer than 1 MiB"}),
    CaseName{});

// ---- command line --------------------------------------------------------------------------

const CsvFormat Plain{"Plain", ';', false, false, "\r\n"};

TEST(RunImportStreetsTest, WritesTheCityTableBesideTheProgramAndReports) {
    TempDir dir;
    const std::string csv = dir.Write("civici.csv", MakeCsv(Register, Plain));
    // An older table is already there, so the run has to replace it and not merely create a file
    // or append to one.
    dir.Write("bologna.txt", "OLD\r\n");
    // With no --out the table goes into the directory given as the second argument, under the
    // city's name in lower case.
    const ToolRun run = RunTool({"Bologna", csv}, dir.Path());
    // ASSERT stops the test here: after a failed run the checks below would only repeat the
    // failure, while the error output tells the cause.
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(ReadWholeFile(dir.File("bologna.txt")), RegisterTable);
    EXPECT_THAT(run.out, HasSubstr("rows read: 16\n"));
    EXPECT_THAT(run.out, HasSubstr("streets written: 6 in 7 rows"));
    // The total is the sum of the three reasons: 2 + 1 + 1 = 4.
    EXPECT_THAT(run.out, HasSubstr("rows skipped: 4 (without a five-digit CAP: 2, without a "
                                   "street name: 1, with too few fields: 1)"));
    EXPECT_THAT(run.out, HasSubstr("UTF-8, separator \";\""));
    EXPECT_EQ(run.err, "");
}

TEST(RunImportStreetsTest, ReportsPaddedCapsAndUtf16) {
    TempDir dir;
    const std::string csv = dir.Write(
        "vie.csv", Utf16("INDIRIZZO;CAP\r\nVIA CAVOUR;184\r\nVIA MARSALA;00185\r\n", false));
    const ToolRun run = RunTool({"Roma", csv}, dir.Path());
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("(UTF-16LE, separator \";\""));
    // Only 184 is padded; 00185 comes with its zeros, so the count is 1.
    EXPECT_THAT(run.out, HasSubstr("CAPs of three or four digits given their leading zeros: 1\n"));
    EXPECT_EQ(ReadWholeFile(dir.File("roma.txt")),
              "CAVOUR (VIA)\t00184\tRM\t\r\nMARSALA (VIA)\t00185\tRM\t\r\n");
}

TEST(RunImportStreetsTest, OutOptionAndFileStemNameTheTarget) {
    TempDir program;
    TempDir out;
    const std::string csv = out.Write("vie.csv", "VIA;CAP\nVIA MARINA;89123\n");
    // The city is given as "regcal", the stem of its table file, and the run still finds its
    // province, RC.
    const ToolRun run = RunTool({"--out", out.Path().string(), "regcal", csv}, program.Path());
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(ReadWholeFile(out.File("regcal.txt")), "MARINA (VIA)\t89123\tRC\t\r\n");
    // The CSV is written to the other directory, so anything found here would be a table that
    // ignored --out.
    EXPECT_TRUE(std::filesystem::is_empty(program.Path()));
}

struct FailureCase {
    const char* name;
    std::vector<std::string> args; // "CSV" stands for a written CSV, "BAD" for a bad one
    // The expected exit code: 2 when the command line itself is wrong, 1 when the city, the file,
    // its content or the target directory is.
    int code;
    std::string message;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class RunFailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(RunFailureTest, LeavesTheOldTableAlone) {
    TempDir dir;
    const std::string good = dir.Write("good.csv", MakeCsv(Register, Plain));
    // This CSV has no CAP column, so the run gets as far as reading the file before it fails.
    const std::string bad = dir.Write("bad.csv", "DENOMINAZIONE;CIVICO\r\nVIA ROMA;1\r\n");
    dir.Write("bologna.txt", "OLD\r\n");
    std::vector<std::string> args = GetParam().args;
    for (std::string& a : args) {
        // The paths exist only once the temporary directory does, so the cases hold placeholders
        // that are filled in here; other arguments pass unchanged.
        a = a == "CSV" ? good : a == "BAD" ? bad : a;
    }
    const ToolRun run = RunTool(args, dir.Path());
    EXPECT_EQ(run.code, GetParam().code);
    EXPECT_THAT(run.err, HasSubstr(GetParam().message));
    // A failed run prints no part of the report; its message goes to the error output alone.
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(ReadWholeFile(dir.File("bologna.txt")), "OLD\r\n");
    // The exact list also catches leftovers, such as a half-written table or a temporary file
    // under another name.
    EXPECT_EQ(Entries(dir.Path()),
              (std::vector<std::string>{"bad.csv", "bologna.txt", "good.csv"}));
}

// "Tutti i CAP" has to be refused like a misspelt name. OutWithoutDirectory puts --out last, so
// the option has no value to take although the city and the CSV are both there.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunFailureTest,
    testing::Values(
        FailureCase{"UnknownCity",
                    {"Bolonia", "CSV"},
                    1,
                    "unknown city \"Bolonia\"; the cities are Ancona, Bari"},
        FailureCase{"LocalityListIsNoCity", {"Tutti i CAP", "CSV"}, 1, "unknown city"},
        FailureCase{"MissingFile", {"Bologna", "nowhere.csv"}, 1, "cannot read nowhere.csv"},
        FailureCase{"DirectoryAsFile", {"Bologna", "."}, 1, "it is a directory"},
        FailureCase{"MissingColumn", {"Bologna", "BAD"}, 1, "bad.csv: no CAP column"},
        FailureCase{"MissingOutDirectory",
                    {"--out", "no/such/dir", "Bologna", "CSV"},
                    1,
                    "no directory no/such/dir"},
        FailureCase{"TooFewArguments", {"Bologna"}, 2, "usage: ziplo-import-streets"},
        FailureCase{"UnknownOption", {"--in", "Bologna", "CSV"}, 2, "unknown option --in"},
        FailureCase{
            "OutWithoutDirectory", {"Bologna", "CSV", "--out"}, 2, "--out needs a directory"}),
    CaseName{});

#ifndef _WIN32
TEST(ImportStreetsProgramTest, RunsFromTheCommandLine) {
    TempDir dir;
    const std::string csv = dir.Write("civici.csv", MakeCsv(Register, Plain));
    // The paths are quoted for the shell, which would split them at spaces. The --out option sends
    // the table to the temporary directory, not beside the built program. 2>&1 comes after the
    // redirection so that errors land in report.txt too.
    const std::string command = std::string("\"") + ZIPLO_IMPORT_STREETS_EXE + "\" --out \"" +
                                dir.Path().string() + "\" Bologna \"" + csv + "\" > \"" +
                                dir.File("report.txt") + "\" 2>&1";
    const int status = std::system(command.c_str());
    // system() returns a wait status, not the exit code. WEXITSTATUS means something only if the
    // process ended by itself, so that is checked first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << ReadWholeFile(dir.File("report.txt"));
    EXPECT_EQ(ReadWholeFile(dir.File("bologna.txt")), RegisterTable);

    // The failing run's message is expected, so it is dropped to keep it out of the test output.
    const std::string unknown = std::string("\"") + ZIPLO_IMPORT_STREETS_EXE + "\" --out \"" +
                                dir.Path().string() + "\" Atlantide \"" + csv + "\" 2>/dev/null";
    const int failed = std::system(unknown.c_str());
    ASSERT_TRUE(WIFEXITED(failed));
    // The exit code 1 for an unknown city has to come through the real program too, not only from
    // RunTool.
    EXPECT_EQ(WEXITSTATUS(failed), 1);
}
#endif

} // namespace
