// ziplo-check over whole files: lists round-tripped in both encodings and separators, bad
// inputs that leave everything as it was, the command line and the program itself.
#include "CaseName.h"
#include "CheckFixture.h"
#include "TempDir.h"

#include "CheckCommand.h"
#include "ScopedEnv.h"
#include "ScopedProgramPath.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#endif

namespace {

using testing::HasSubstr;
namespace fs = std::filesystem;

// A program directory holding the fixture tables, found as the program finds its own.
class CheckFileTest : public testing::Test {
protected:
    // Lays out the two directories the tests rely on: program, filled with every fixture table,
    // and user, left empty. Later tests use user as a home for the user's own tables and as an
    // output path that is a directory.
    void SetUp() override {
        fs::create_directories(m_dir.Path() / "program");
        fs::create_directories(m_dir.Path() / "user");
        for (const auto& [name, bytes] : FixtureTables()) {
            m_dir.Write("program/" + name, bytes);
        }
    }

    // Runs the command with input as its standard input; what it writes to its standard output
    // goes to m_out.
    int Run(const std::vector<std::string>& args, std::string_view input = {}) {
        // Both streams are real files, as the command takes FILE pointers. The deleter closes them
        // on every way out, and a file made by tmpfile vanishes when it is closed.
        const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::tmpfile(), &std::fclose);
        const std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::tmpfile(), &std::fclose);
        // A default string_view has a null data pointer, so an empty input skips the write and
        // leaves a file that ends at once.
        if (!input.empty()) {
            std::fwrite(input.data(), 1, input.size(), in.get());
        }
        // Takes the command back to the first byte. C also requires a repositioning call between
        // writing to a stream and reading from it.
        std::rewind(in.get());
        std::ostringstream err;
        // Runs in the test's own process. The tables come through FoundTables, from the files
        // SetUp wrote, so a test can add or remove one before calling Run.
        const int code = RunZiploCheck(args, FoundTables(), {in.get(), out.get(), &err});
        m_err = err.str();
        // The output is read back through the stream it was written to, so it too must be rewound
        // first. Clearing m_out keeps a second Run in the same test from adding to the first one's
        // text.
        std::rewind(out.get());
        m_out.clear();
        char buffer[4096];
        // Appends exactly the bytes read, so line ends and NUL bytes arrive unchanged. The loop
        // ends when fread returns 0.
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, out.get())) > 0;) {
            m_out.append(buffer, got);
        }
        return code;
    }

    // Every entry of the directory, so that a test can tell nothing was left behind.
    std::vector<std::string> Entries() const { return ::Entries(m_dir.Path()); }

    // Must stay above m_program, whose initialiser asks it for its path. Members are destroyed in
    // reverse order, so the directory also outlives the program path set from it.
    TempDir m_dir;
    // Set while the fixture is constructed, before SetUp makes the program directory. Only the
    // path matters: the fixture puts no file named ziplo-check there.
    ScopedProgramPath m_program{(m_dir.Path() / "program" / "ziplo-check").string()};
    // Holds the messages of the latest Run only. The tests stream it into their assertions, so a
    // failing run shows what the command said.
    std::string m_err;
    std::string m_out;
};

// ---- round trips ---------------------------------------------------------------------------

struct RoundTripCase {
    const char* name;
    std::string in;
    std::string out;
};

// GoogleTest finds this by argument-dependent lookup, so it must sit in the namespace of its type.
// A failure then names the case in place of dumping its bytes.
void PrintTo(const RoundTripCase& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface adds GetParam without bringing in a second testing::Test base, which
// CheckFileTest already has.
class RoundTripTest : public CheckFileTest, public testing::WithParamInterface<RoundTripCase> {};

// Compares whole files byte for byte, so quoting, encoding, separators and line ends all count.
// The input is read again afterwards to show that the run did not touch it.
TEST_P(RoundTripTest, WritesEveryRowBackWithThreeColumns) {
    const std::string in = m_dir.Write("list.csv", GetParam().in);
    const std::string out = m_dir.File("out.csv");
    ASSERT_EQ(Run({in, out}), 0) << m_err;
    EXPECT_EQ(ReadWholeFile(out), GetParam().out);
    EXPECT_EQ(ReadWholeFile(in), GetParam().in);
}

// A row shorter than the header is padded before the new columns: with three headers, "Forli"
// becomes "Forli;;;47121;FC;completato". Blank lines stay blank, each row keeps its own line end,
// and a last row without one gets none. Encoding is judged row by row: \xEC and \xC3\xAC both read
// as the same letter in one list, while a lone \xC3 gives an unknown comune. A CAP cell of "0",
// dashes or "n.d." counts as empty but is written back as it stands. Rimini has four codes, so
// without a street it yields "via richiesta".
INSTANTIATE_TEST_SUITE_P(
    Lists, RoundTripTest,
    testing::Values(
        RoundTripCase{"Cp1252Semicolons",
                      "Nome;Citt\xE0;Cap\r\n"
                      "\"Bianchi; Mario\";Forl\xEC;\r\n"
                      "Ros\xE8;FORL\xCC;47121\r\n",
                      "Nome;Citt\xE0;Cap;CAP ZIPLO;Prov. ZIPLO;Esito\r\n"
                      "\"Bianchi; Mario\";Forl\xEC;;47121;FC;completato\r\n"
                      "Ros\xE8;FORL\xCC;47121;47121;FC;ok\r\n"},
        RoundTripCase{"Utf8CommasWithByteOrderMark",
                      "\xEF\xBB\xBFnome,localit\xC3\xA0,indirizzo\n"
                      "\"Rossi, \"\"Gino\"\"\",Forl\xC3\xAC,\n"
                      "\"Verdi\nGiuseppe\",Bologna,\"Via Cavour, 3\"\n",
                      "\xEF\xBB\xBFnome,localit\xC3\xA0,indirizzo,CAP ZIPLO,Prov. ZIPLO,Esito\n"
                      "\"Rossi, \"\"Gino\"\"\",Forl\xC3\xAC,,47121,FC,completato\n"
                      "\"Verdi\nGiuseppe\",Bologna,\"Via Cavour, 3\",40124,BO,completato\n"},
        RoundTripCase{"BlankLinesShortRowsAndNoLastLineEnd",
                      "Comune;Prov;Note\r\n\r\nForli\r\nCalliano;TN;x",
                      "Comune;Prov;Note;CAP ZIPLO;Prov. ZIPLO;Esito\r\n\r\n"
                      "Forli;;;47121;FC;completato\r\nCalliano;TN;x;38060;TN;completato"},
        RoundTripCase{"Cp1252AndUtf8RowsInOneList",
                      "comune;cap\r\nForl\xEC;47121\r\nForl\xC3\xAC;47121\r\nForl\xC3;1\r\n",
                      "comune;cap;CAP ZIPLO;Prov. ZIPLO;Esito\r\n"
                      "Forl\xEC;47121;47121;FC;ok\r\nForl\xC3\xAC;47121;47121;FC;ok\r\n"
                      "Forl\xC3;1;;;comune sconosciuto\r\n"},
        RoundTripCase{"LocalityColumnBesideTheComune",
                      "Comune;Frazione;CAP\r\nSpezzano della Sila;Camigliatello Silano;87052\r\n",
                      "Comune;Frazione;CAP;CAP ZIPLO;Prov. ZIPLO;Esito\r\n"
                      "Spezzano della Sila;Camigliatello Silano;87052;87052;CS;ok\r\n"},
        RoundTripCase{"LocalityColumnBeforeTheComune",
                      "Localit\xE0;Comune\r\nCamigliatello Silano;Spezzano della Sila\r\n",
                      "Localit\xE0;Comune;CAP ZIPLO;Prov. ZIPLO;Esito\r\n"
                      "Camigliatello Silano;Spezzano della Sila;87052;CS;completato\r\n"},
        RoundTripCase{"CellsWithoutACapWrittenBackAsTheyStand",
                      "comune;cap\r\nForli;0\r\nRimini;-----\r\nForli;n.d.\r\n",
                      "comune;cap;CAP ZIPLO;Prov. ZIPLO;Esito\r\nForli;0;47121;FC;completato\r\n"
                      "Rimini;-----;;RN;via richiesta\r\nForli;n.d.;47121;FC;completato\r\n"},
        RoundTripCase{"OneColumn", "comune\nRimini\n",
                      "comune;CAP ZIPLO;Prov. ZIPLO;Esito\nRimini;;RN;via richiesta\n"},
        RoundTripCase{"MixedLineEnds", "COMUNE,CAP\rForli,47100\r\nPaperopoli,1\n",
                      "COMUNE,CAP,CAP ZIPLO,Prov. ZIPLO,Esito\rForli,47100,47121,FC,diverso\r\n"
                      "Paperopoli,1,,,comune sconosciuto\n"}),
    CaseName{});

// Number 129 is odd and falls in 129-257, 130 is even and falls in 102-300, so both get 40131 and
// the 40133 in the list is "diverso". Calliano is also a former name in AT and a locality in TO,
// yet the comune now bearing the name, in TN, is the one taken.
TEST_F(CheckFileTest, WritesBesideTheInputByDefaultAndSummarises) {
    const std::string in = m_dir.Write("soci.csv", "Comune;Provincia;CAP;Via;Civico\n"
                                                   "Bologna;BO;;Via Agucchi;129\n"
                                                   "Bologna;BO;40133;Via Agucchi;130\n"
                                                   "Calliano;;;;\n");
    ASSERT_EQ(Run({in}), 0) << m_err;
    EXPECT_EQ(ReadWholeFile(m_dir.File("soci-checked.csv")),
              "Comune;Provincia;CAP;Via;Civico;CAP ZIPLO;Prov. ZIPLO;Esito\n"
              "Bologna;BO;;Via Agucchi;129;40131;BO;completato\n"
              "Bologna;BO;40133;Via Agucchi;130;40131;BO;diverso\n"
              "Calliano;;;;;38060;TN;completato\n");
    EXPECT_THAT(m_err, HasSubstr("rows read: 3\n"));
    // One string across three lines also fixes the order of the outcomes and shows that a count of
    // zero is still printed. Two and one make up the three rows read.
    EXPECT_THAT(m_err, HasSubstr("  completato: 2\n  diverso: 1\n  cap del comune: 0\n"));
    EXPECT_THAT(m_err, HasSubstr("  ambiguo: 0\n"));
    EXPECT_THAT(m_err, HasSubstr("house number: Civico"));
}

// Lists as others keep them, read as they are: their columns found by what the headers say.
TEST_F(CheckFileTest, ASchoolsListWithGluedHeaders) {
    // The headers run their words together with no space or underscore, so the roles have to be
    // found inside longer words.
    const std::string list =
        "ANNOSCOLASTICO,PROVINCIA,CODICESCUOLA,DENOMINAZIONESCUOLA,INDIRIZZOSCUOLA,CAPSCUOLA,"
        "CODICECOMUNESCUOLA,DESCRIZIONECOMUNE,INDIRIZZOEMAILSCUOLA,INDIRIZZOPECSCUOLA\r\n"
        "202425,BOLOGNA,BOIC1,IC 1,VIA CAVOUR 12,40124.0,A944,BOLOGNA,a@x.it,a@pec.it\r\n"
        "202425,BOLZANO,BZEE1,SCUOLA,VIA ROMA 1,39040,H719,SALORNO * SALURN,b@x.it,b@pec.it\r\n"
        "202425,BOLOGNA,BOIC2,IC 2,VIA CAVOUR SNC,,A944,BOLOGNA,c@x.it,c@pec.it\r\n";
    const std::string in = m_dir.Write("scuole.csv", list);
    ASSERT_EQ(Run({in, "-"}), 0) << m_err;
    // "40124.0", a code that has been through a number format, is read as 40124 and so agrees with
    // the street table. The cell itself is written back unchanged.
    EXPECT_THAT(m_out, HasSubstr("40124.0,A944,BOLOGNA,a@x.it,a@pec.it,40124,BO,ok\r\n"));
    // The cell gives the name in two languages around an asterisk. SALORNO is listed in
    // comuni-nomi.txt under 021076, the number of the comune whose code is 39040.
    EXPECT_THAT(m_out, HasSubstr("SALORNO * SALURN,b@x.it,b@pec.it,39040,BZ,ok\r\n"));
    // SNC stands where a house number would. The fixture has a single row for Via Cavour, without
    // number ranges, so the code is found all the same.
    EXPECT_THAT(m_out, HasSubstr("c@x.it,c@pec.it,40124,BO,completato\r\n"));
    // The closing bracket matters: it shows that no further role was filled. CODICECOMUNESCUOLA,
    // INDIRIZZOEMAILSCUOLA and INDIRIZZOPECSCUOLA hold the words for comune and address but must
    // not win over the right columns.
    EXPECT_THAT(m_err, HasSubstr("comune: DESCRIZIONECOMUNE; province: PROVINCIA; "
                                 "CAP: CAPSCUOLA; street: INDIRIZZOSCUOLA)"));
}

TEST_F(CheckFileTest, AHotelsListWithASiglaAndANameOfTheProvince) {
    // Two columns speak of the province, and capienza begins like CAP without being one. The comma
    // in "47121,0" must not make the list look comma-separated.
    const std::string list =
        "denominazione;nome_comune;localita;CAP;sigla_provincia;nome_provincia;indirizzo;"
        "numero_civico;capienza\n"
        "Hotel Uno;Bologna;Centro;40124;BO;Bologna;Via Cavour;12;40\n"
        "Hotel Due;Rimini;Marina;I-47921;RN;Rimini;Viale Vespucci;SNC;120\n"
        "Hotel Tre;Forl\xEC;;47121,0;FC;Forl\xEC-Cesena;Corso Garibaldi;1;10\n";
    const std::string in = m_dir.Write("alberghi.csv", list);
    ASSERT_EQ(Run({in, "-"}), 0) << m_err;
    EXPECT_THAT(m_out, HasSubstr("Via Cavour;12;40;40124;BO;ok\n"));
    // "I-47921" is read without its country prefix. The fixture has no street table for Rimini, so
    // the code can only be confirmed as one of the comune's four: "cap del comune", not "ok".
    EXPECT_THAT(m_out, HasSubstr("Viale Vespucci;SNC;120;47921;RN;cap del comune\n"));
    EXPECT_THAT(m_out, HasSubstr("Corso Garibaldi;1;10;47121;FC;ok\n"));
    // The province is taken from sigla_provincia rather than nome_provincia, and capienza is given
    // no role.
    EXPECT_THAT(m_err, HasSubstr("comune: nome_comune; province: sigla_provincia; CAP: CAP; "
                                 "street: indirizzo; house number: numero_civico; "
                                 "locality: localita)"));
}

// ---- columns named on the command line -----------------------------------------------------

TEST_F(CheckFileTest, ColumnsNamedByHeaderOrNumber) {
    // One-letter headers say nothing about their content, so every role has to come from the
    // options.
    const std::string in = m_dir.Write("list.csv", "a;b;c;d;e\nRossi;Bologna;BO;Via Cavour;12\n");
    // Covers both spellings, a separate argument and an equals sign, and both ways to name a
    // column: by number, counted from 1, or by header, where "C" matches "c".
    ASSERT_EQ(Run({"--comune", "2", "--provincia=C", "--indirizzo", "d", "--civico", "5", in, "-"}),
              0)
        << m_err;
    EXPECT_EQ(m_out, "a;b;c;d;e;CAP ZIPLO;Prov. ZIPLO;Esito\n"
                     "Rossi;Bologna;BO;Via Cavour;12;40124;BO;completato\n");
    EXPECT_THAT(m_err, HasSubstr("comune: b; province: c; street: d; house number: e)"));
}

TEST_F(CheckFileTest, ALocalityColumnNamed) {
    // The comune's own code is 87058 and the locality's is 87052, so the expected 87052 can only
    // come from reading the second column as the locality.
    const std::string in =
        m_dir.Write("list.csv", "a;b\nSpezzano della Sila;Camigliatello Silano\n");
    ASSERT_EQ(Run({"--comune", "1", "--localita=b", in, "-"}), 0) << m_err;
    EXPECT_EQ(m_out, "a;b;CAP ZIPLO;Prov. ZIPLO;Esito\n"
                     "Spezzano della Sila;Camigliatello Silano;87052;CS;completato\n");
    EXPECT_THAT(m_err, HasSubstr("comune: a; locality: b)"));
}

TEST_F(CheckFileTest, AColumnNamedTakesThePlaceOfTheOneFound) {
    const std::string in =
        m_dir.Write("list.csv", "Comune di nascita;Comune di residenza;CAP\nForli;Rimini;47921\n");
    // Two columns fit the comune equally: the tool says which and stops.
    const std::vector<std::string> before = Entries();
    // Exit code 1, as the arguments are well formed and it is the list that cannot be settled. The
    // unchanged directory listing shows that no output was started.
    EXPECT_EQ(Run({in}), 1);
    EXPECT_THAT(m_err, HasSubstr("two columns fit the comune equally: \"Comune di nascita\" "
                                 "(column 1) and \"Comune di residenza\" (column 2); say which "
                                 "with --comune"));
    EXPECT_EQ(Entries(), before);
    ASSERT_EQ(Run({"--comune", "Comune di residenza", in, "-"}), 0) << m_err;
    // Rimini comes from the column named, not Forli from the other one. 47921 is one of its four
    // codes and there is no street to narrow it down, hence "cap del comune".
    EXPECT_THAT(m_out, HasSubstr("Forli;Rimini;47921;47921;RN;cap del comune\n"));
}

struct OptionCase {
    const char* name;
    std::vector<std::string> options;
    // The expected exit code: 1 when the list does not fit the options, 2 when the command line
    // itself is wrong.
    int code;
    // Only a part of the error text, so a case need not repeat the whole message.
    std::string message;
};

void PrintTo(const OptionCase& c, std::ostream* os) {
    *os << c.name;
}

class ColumnOptionTest : public CheckFileTest, public testing::WithParamInterface<OptionCase> {};

TEST_P(ColumnOptionTest, StopsWithAMessageAndWritesNothing) {
    // The header holds two cap columns, which several cases rely on, and an accented letter in
    // Windows-1252, which the messages are expected to show in UTF-8.
    const std::string in = m_dir.Write("list.csv", "nome;citt\xE0;cap;cap\nRossi;Forli;47121;\n");
    const std::vector<std::string> before = Entries();
    // Options after the list, so that a missing column takes nothing else for one.
    std::vector<std::string> args{in};
    args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
    EXPECT_EQ(Run(args), GetParam().code);
    EXPECT_THAT(m_err, HasSubstr(GetParam().message));
    EXPECT_EQ(Entries(), before);
    EXPECT_EQ(m_out, "");
}

// Columns are counted from 1, and header names match whatever their case, so "CAP" fits both 3 and
// 4. The number 2 and the name of the second header are the same column and may not fill two
// roles. The case without options fails on the header alone, as neither cap column is the better
// one. --civico comes last in its case, so there is no argument after it to take as the column.
INSTANTIATE_TEST_SUITE_P(
    Options, ColumnOptionTest,
    testing::Values(
        OptionCase{"NoSuchHeader",
                   {"--comune", "comune"},
                   1,
                   "--comune comune: the list has no column \"comune\": the header has nome, "
                   "citt\xC3\xA0, cap, cap"},
        OptionCase{"NoSuchNumber", {"--cap", "5"}, 1, "--cap 5: the list has no column 5"},
        OptionCase{"TwoColumnsOfThatName",
                   {"--cap", "CAP"},
                   1,
                   "several columns named \"CAP\" (3 and 4): give its number instead"},
        OptionCase{"OneColumnForTwoRoles",
                   {"--comune", "2", "--cap", "citt\xC3\xA0"},
                   1,
                   "--comune and --cap both name column 2 (citt\xC3\xA0)"},
        OptionCase{"TheSameHeaderTwiceFitsEqually",
                   {},
                   1,
                   "two columns fit the CAP equally: \"cap\" (column 3) and \"cap\" (column 4)"},
        OptionCase{"NoColumnGiven", {"--civico"}, 2, "--civico needs a column"},
        OptionCase{"EmptyColumnGiven", {"--civico="}, 2, "--civico needs a column"},
        OptionCase{"GivenTwice", {"--cap", "3", "--cap", "4"}, 2, "--cap is given twice"}),
    CaseName{});

TEST_F(CheckFileTest, TheUsersOwnStreetTableComesFirst) {
    // An installed copy: the user's own tables lie under $XDG_DATA_HOME/ziplo (%APPDATA%\ziplo).
    m_dir.Write("program/ziplo.installed", "");
    // Both variables are set, so the test need not ask which platform it runs on.
    const ScopedEnv data("XDG_DATA_HOME", m_dir.File("user"));
    const ScopedEnv appData("APPDATA", m_dir.File("user"));
    fs::create_directories(m_dir.Path() / "user" / "ziplo");
    // 40199 occurs in none of the fixture tables, whose code for this street is 40124, so finding
    // it in the output proves which table was used.
    m_dir.Write("user/ziplo/bologna.txt", "CAVOUR (VIA)\t40199\tBO\t\r\n");
    const std::string in = m_dir.Write("list.csv", "comune;via\nBologna;Via Cavour 1\n");
    ASSERT_EQ(Run({in, m_dir.File("out.csv")}), 0) << m_err;
    EXPECT_THAT(ReadWholeFile(m_dir.File("out.csv")), HasSubstr(";40199;BO;completato"));
}

TEST_F(CheckFileTest, ReportsProgressOnLongLists) {
    std::string list = "comune\n";
    // One row more than the 100000 at which the expected message appears, so the final count
    // differs from the one reported on the way.
    for (int i = 0; i < 100'001; ++i) {
        list += "Forli\n";
    }
    const std::string in = m_dir.Write("long.csv", list);
    ASSERT_EQ(Run({in}), 0) << m_err;
    // The text is matched only up to the bracket, leaving out whatever follows it.
    EXPECT_THAT(m_err, HasSubstr("ziplo-check: 100000 rows checked ("));
    EXPECT_THAT(m_err, HasSubstr("rows read: 100001\n  ok: 0\n  completato: 100001\n"));
}

TEST_F(CheckFileTest, ShortListsShowNoProgress) {
    const std::string in = m_dir.Write("short.csv", "comune\nForli\n");
    ASSERT_EQ(Run({in}), 0) << m_err;
    EXPECT_THAT(m_err, testing::Not(HasSubstr("rows checked")));
}

// ---- bad input -----------------------------------------------------------------------------

struct BadCase {
    const char* name;
    std::string in;
    std::string message;
};

void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.name;
}

class BadInputTest : public CheckFileTest, public testing::WithParamInterface<BadCase> {};

// Every case expects exit code 1, whatever is wrong with the list.
TEST_P(BadInputTest, FailsAndLeavesInputAndOutputAsTheyWere) {
    const std::string in = m_dir.Write("list.csv", GetParam().in);
    // An output from an earlier run is already there, so the test can show that a failing run
    // neither empties nor replaces it. The listing taken next would reveal a temporary file left
    // behind.
    const std::string out = m_dir.Write("out.csv", "an older output\n");
    const std::vector<std::string> before = Entries();
    EXPECT_EQ(Run({in, out}), 1);
    EXPECT_THAT(m_err, HasSubstr(GetParam().message));
    EXPECT_EQ(ReadWholeFile(in), GetParam().in);
    EXPECT_EQ(ReadWholeFile(out), "an older output\n");
    EXPECT_EQ(Entries(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, BadInputTest,
    testing::Values(BadCase{"NoComuneColumn", "nome;cap;provincia\nRossi;40100;BO\n",
                            "no comune column: the header has nome, cap, provincia"},
                    BadCase{"Empty", "", "the list is empty"},
                    BadCase{"OnlyBlankLines", "\r\n\r\n", "the list is empty"},
                    BadCase{"QuoteNotClosed", "comune;nome\nForli;\"Rossi\nBologna;Verdi\n",
                            "line 2: a quoted field is not closed"},
                    BadCase{"Utf16",
                            std::string("\xFF\xFE"
                                        "c\0o\0m\0u\0n\0e\0",
                                        14),
                            "UTF-16"},
                    BadCase{"Utf16WithoutByteOrderMark",
                            std::string("c\0o\0m\0u\0n\0e\0\r\0\n\0F\0o\0r\0l\0i\0", 26), "UTF-16"},
                    BadCase{"NulByte", std::string("comune\nForli\nBo\0logna\n", 22), "NUL bytes"},
                    BadCase{"NulByteFarIntoTheList",
                            "comune\n" + std::string(1 << 21, '\n') + std::string("F\0\n", 3),
                            "line 2097154: a NUL byte"},
                    BadCase{"RecordOverTheLimit",
                            "comune\nForli\n\"" + std::string(3 << 20, 'x') + "\"\n",
                            "line 3: a record is longer than 1 MiB"}),
    CaseName{});

TEST_F(CheckFileTest, AnUnreadableInputIsReported) {
    EXPECT_EQ(Run({m_dir.File("missing.csv"), m_dir.File("out.csv")}), 1);
    EXPECT_THAT(m_err, HasSubstr("cannot read " + m_dir.File("missing.csv")));
    // A directory can be present and still be no list, so it needs a message of its own rather
    // than the one for a missing file.
    EXPECT_EQ(Run({m_dir.File("program"), m_dir.File("out.csv")}), 1);
    EXPECT_THAT(m_err, HasSubstr("it is a directory"));
    EXPECT_FALSE(fs::exists(m_dir.File("out.csv")));
}

TEST_F(CheckFileTest, AnOutputThatCannotBeWrittenIsReported) {
    const std::string in = m_dir.Write("list.csv", "comune\nForli\n");
    const std::vector<std::string> before = Entries();
    // The missing directory is not created for the user: the listing compared at the end must be
    // the same as before.
    EXPECT_EQ(Run({in, m_dir.File("no-such-dir/out.csv")}), 1);
    EXPECT_THAT(m_err, HasSubstr("cannot write " + m_dir.File("no-such-dir/out.csv")));
    // Here the output path exists but is the directory made in SetUp, which must not be replaced
    // by a file.
    EXPECT_EQ(Run({in, m_dir.File("user")}), 1);
    EXPECT_THAT(m_err, HasSubstr("it is a directory"));
    EXPECT_EQ(Entries(), before);
    EXPECT_EQ(ReadWholeFile(in), "comune\nForli\n");
}

TEST_F(CheckFileTest, NeverOverwritesTheInput) {
    const std::string in = m_dir.Write("list.csv", "comune\nForli\n");
    // Exit code 2, as for other wrong arguments.
    EXPECT_EQ(Run({in, in}), 2);
    EXPECT_THAT(m_err, HasSubstr("is the input itself"));
    // The same file spelt differently, so comparing the two path strings would not be enough to
    // notice it.
    EXPECT_EQ(Run({in, m_dir.File("./list.csv")}), 2);
    EXPECT_EQ(ReadWholeFile(in), "comune\nForli\n");
}

TEST_F(CheckFileTest, WithoutTheTableOfCapsNothingIsWritten) {
    // SetUp has already written the table, so it is taken away here, before the command looks for
    // it.
    fs::remove(m_dir.File("program/comuni-cap.txt"));
    const std::string in = m_dir.Write("list.csv", "comune\nForli\n");
    EXPECT_EQ(Run({in}), 1);
    EXPECT_THAT(m_err, HasSubstr("comuni-cap.txt"));
    // This is the name the command would choose by default, the input's own with "-checked" before
    // the extension.
    EXPECT_FALSE(fs::exists(m_dir.File("list-checked.csv")));
}

TEST_F(CheckFileTest, WrongArgumentsShowTheUsage) {
    EXPECT_EQ(Run({}), 2);
    EXPECT_THAT(m_err, HasSubstr("usage: ziplo-check [OPTIONS] IN.csv|- [OUT.csv|-]"));
    // At most two file names are accepted, the input and the output.
    EXPECT_EQ(Run({"a.csv", "b.csv", "c.csv"}), 2);
    EXPECT_EQ(Run({"--frobnicate", "a.csv"}), 2);
    EXPECT_THAT(m_err, HasSubstr("unknown option --frobnicate"));
    // m_out belongs to the latest Run, here the one with the unknown option.
    EXPECT_EQ(m_out, "");
}

TEST_F(CheckFileTest, HelpAndVersionGoToStandardOutput) {
    EXPECT_EQ(Run({"--help"}), 0);
    EXPECT_THAT(m_out, HasSubstr("usage: ziplo-check"));
    EXPECT_THAT(m_out, HasSubstr("cap del comune"));
    // The two leading spaces and the word COLUMN tie the match to the option's line in the help,
    // not to a mention elsewhere in the text.
    for (const char* option : {"--comune", "--provincia", "--cap", "--indirizzo", "--civico"}) {
        EXPECT_THAT(m_out, HasSubstr(std::string("  ") + option + " COLUMN")) << option;
    }
    // Help that was asked for is a result, not an error, so nothing goes to the error stream.
    EXPECT_EQ(m_err, "");
    EXPECT_EQ(Run({"--version"}), 0);
    EXPECT_THAT(m_out, testing::StartsWith("ziplo-check (ZIPLO) "));
    // Digits and dots, then the line's end (GoogleTest's regular expressions on Windows have no
    // brackets).
    EXPECT_EQ(m_out.find_first_not_of("0123456789.", 20), m_out.size() - 1);
    EXPECT_THAT(m_out, testing::EndsWith("\n"));
}

TEST_F(CheckFileTest, DashReadsStandardInputAndWritesStandardOutput) {
    const std::string list = "comune;cap\r\nForli;47121\r\nRimini;47922\r\n";
    // Forli has a single code, so 47121 is "ok"; Rimini has four and the list has no street, so
    // 47922 is only "cap del comune".
    const std::string checked = "comune;cap;CAP ZIPLO;Prov. ZIPLO;Esito\r\n"
                                "Forli;47121;47121;FC;ok\r\n"
                                "Rimini;47922;47922;RN;cap del comune\r\n";
    ASSERT_EQ(Run({"-", "-"}, list), 0) << m_err;
    EXPECT_EQ(m_out, checked);
    // The summary goes to the error stream, which keeps the standard output a clean list for the
    // next program.
    EXPECT_THAT(m_err, HasSubstr("read standard input"));
    EXPECT_THAT(m_err, HasSubstr("written: standard output"));
    // Standard input alone goes to standard output; a file to a named output.
    ASSERT_EQ(Run({"-"}, list), 0) << m_err;
    EXPECT_EQ(m_out, checked);
    ASSERT_EQ(Run({"-", m_dir.File("out.csv")}, list), 0) << m_err;
    EXPECT_EQ(ReadWholeFile(m_dir.File("out.csv")), checked);
    const std::string in = m_dir.Write("list.csv", list);
    ASSERT_EQ(Run({in, "-"}), 0) << m_err;
    EXPECT_EQ(m_out, checked);
    // An output given as "-" replaces the default name, so no file may appear beside the input.
    EXPECT_FALSE(fs::exists(m_dir.File("list-checked.csv")));
}

#ifndef _WIN32
TEST_F(CheckFileTest, AnInputThatIsNoRegularFileGetsNoOutputBesideIt) {
    // A named pipe stands for /dev/stdin, a device or a pipe from another program.
    const std::string fifo = m_dir.File("list.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a named pipe for writing blocks until someone opens it for reading. Run does that on
    // this thread, so the writer needs one of its own.
    std::thread writer([&fifo] {
        std::FILE* f = std::fopen(fifo.c_str(), "wb");
        std::fputs("comune\nForli\n", f);
        std::fclose(f);
    });
    const int code = Run({fifo});
    // Joined before the assertion: a failing ASSERT returns from the test, and destroying a thread
    // that is still joinable ends the whole process.
    writer.join();
    ASSERT_EQ(code, 0) << m_err;
    EXPECT_EQ(m_out, "comune;CAP ZIPLO;Prov. ZIPLO;Esito\nForli;47121;FC;completato\n");
    // Checks both places where a default name could have put the marker: after the whole name and
    // before the extension.
    EXPECT_FALSE(fs::exists(fifo + "-checked"));
    EXPECT_FALSE(fs::exists(m_dir.File("list-checked.fifo")));
}
#endif

// ---- the program ---------------------------------------------------------------------------

#ifndef _WIN32
// The built program, run from another directory on a relative path, finds its tables beside
// itself and writes the list beside the input.
TEST(CheckProgramTest, ChecksAListWithTheBundledTables) {
    // A plain TEST without the fixture, so no fixture tables and no program path set by the test
    // are in play.
    const TempDir dir;
    dir.Write("clienti.csv", "Cliente;Comune;Prov\r\nRossi;Forli;\r\nBianchi;Calliano;TN\r\n");
    // ZIPLO_CHECK_EXE is a string literal supplied by the build and joined to its neighbours by
    // the compiler. The quotes let the paths hold spaces. The cd takes place in the shell that
    // std::system starts, so the test's own working directory stays put.
    const std::string command = "cd '" + dir.Path().string() +
                                "' && '" ZIPLO_CHECK_EXE "' clienti.csv > out.txt 2> err.txt";
    const int status = std::system(command.c_str());
    // WEXITSTATUS means something only if the shell ended normally, so that is asserted first. The
    // status is that of the last command the shell ran.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << ReadWholeFile(dir.File("err.txt"));
    const std::string checked = ReadWholeFile(dir.File("clienti-checked.csv"));
    // Forli's code is not pinned down here, only the row's start and the province FC; Calliano's
    // row is checked in full.
    EXPECT_THAT(checked, HasSubstr("Rossi;Forli;;"));
    EXPECT_THAT(checked, HasSubstr(";FC;"));
    EXPECT_THAT(checked, HasSubstr("Bianchi;Calliano;TN;38060;TN;completato\r\n"));
    EXPECT_THAT(ReadWholeFile(dir.File("err.txt")), HasSubstr("rows read: 2\n"));
}

// The bundled tables as a user meets them: a locality's code inside its comune, a zoned
// comune's former generic code, a comune written with another little word.
TEST(CheckProgramTest, TheBundledTablesKnowLocalitiesAndFormerCodes) {
    const TempDir dir;
    dir.Write("hotel.csv", "comune;indirizzo;cap\r\n"
                           "ORBETELLO;Via Aurelia 10 - Loc. Albinia;58010\r\n"
                           "ORBETELLO;Via Aurelia 10;58010\r\n"
                           "Modena;Via Emilia 1;41100\r\n"
                           "GRAVEDONA E UNITI;Via Roma 1;22015\r\n");
    const std::string command =
        "cd '" + dir.Path().string() + "' && '" ZIPLO_CHECK_EXE "' hotel.csv > out.txt 2> err.txt";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << ReadWholeFile(dir.File("err.txt"));
    // With "Loc. Albinia" in the address 58010 is the locality's code and "ok"; without it the
    // answer is Orbetello's 58015, and 58010 still counts as a code within the comune. 41100
    // settles nothing for Modena, so the CAP stays empty and a street is asked for. "E" in place
    // of "ED" does not keep Gravedona from being found.
    EXPECT_EQ(ReadWholeFile(dir.File("hotel-checked.csv")),
              "comune;indirizzo;cap;CAP ZIPLO;Prov. ZIPLO;Esito\r\n"
              "ORBETELLO;Via Aurelia 10 - Loc. Albinia;58010;58010;GR;ok\r\n"
              "ORBETELLO;Via Aurelia 10;58010;58015;GR;cap del comune\r\n"
              "Modena;Via Emilia 1;41100;;MO;via richiesta\r\n"
              "GRAVEDONA E UNITI;Via Roma 1;22015;22015;CO;ok\r\n");
}
#endif

} // namespace
