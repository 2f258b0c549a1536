// A list's columns found by their headers: by exact keys, as the importer reads registers, and by
// what the words of a header mean, as the checker reads the lists people keep.
#include "CaseName.h"

#include "names/HeaderColumns.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr std::size_t None = NoColumn;

// A role's keys are listed from the most specific to the least, and the order of the keys counts
// for more than the order of the columns.
TEST(HeaderColumnsTest, EachRoleTakesTheFirstFreeColumnOfItsMostSpecificKey) {
    constexpr std::string_view Street[] = {"INDIRIZZO", "VIA"};
    constexpr std::string_view Comune[] = {"COMUNE", "CITTA"};
    constexpr std::string_view Cap[] = {"CAP"};
    // The result has one entry for each role, in the order of this array and not of the headers.
    const ColumnRole roles[] = {{"street", Street}, {"comune", Comune}, {"CAP", Cap}};
    // Duplicate names: the first is taken, the second left for no one.
    EXPECT_EQ(FindColumns({"Via", "Citt\xE0", "Indirizzo", "CAP", "C.A.P."}, roles),
              (std::vector<std::size_t>{2, 1, 3}));
    // Street and comune find nothing here, yet keep their places as NoColumn, so CAP is still the
    // third entry. Of the two equal headers it takes the first, column 0.
    EXPECT_EQ(FindColumns({"cap", "cap"}, roles),
              (std::vector<std::size_t>{NoColumn, NoColumn, 0}));
    // The keys are joined in the order in which they are tried.
    EXPECT_EQ(KeyList(Street), "INDIRIZZO, VIA");
}

// The words are expected as keys, in capitals and without accents, and in the order in which the
// header has them.
struct WordsCase {
    const char* name;
    std::string header;
    std::vector<std::string> words;
};

void PrintTo(const WordsCase& c, std::ostream* os) {
    *os << c.name;
}

class HeaderWordsTest : public testing::TestWithParam<WordsCase> {};

// SCUOLA is given as the list's subject for every case, in the way that HeaderSubjects would find
// it. It lets CAPSCUOLA come apart although SCUOLA names no column of an address.
TEST_P(HeaderWordsTest, SplitsAHeaderIntoItsWords) {
    const std::vector<std::string> subjects{"SCUOLA"};
    EXPECT_EQ(HeaderWords(GetParam().header, AddressColumnMeanings(), subjects), GetParam().words);
}

// Words end at blanks, underscores, a change of letter case and between letters and digits, while
// C.A.P. stays one word. In CAPResidenza the last capital belongs to the small letters after it.
// Glued capitals come apart only on good evidence: INDIRIZZOCLIENTE leaves CLIENTE beside a long
// known word, but CAPIENZA would leave IENZA beside the short CAP and PROVINCIALE only LE beside
// PROVINCIA, so both stay whole. A looser rule would turn a hotel's capacity into a CAP column.
INSTANTIATE_TEST_SUITE_P(
    Headers, HeaderWordsTest,
    testing::Values(
        WordsCase{"Blanks", "Comune di residenza", {"COMUNE", "DI", "RESIDENZA"}},
        WordsCase{"Underscores", "sigla_provincia", {"SIGLA", "PROVINCIA"}},
        WordsCase{"SmallLetterBeforeACapital", "nomeComune", {"NOME", "COMUNE"}},
        WordsCase{"CapitalsBeforeSmallLetters", "CAPResidenza", {"CAP", "RESIDENZA"}},
        WordsCase{"LettersAndDigits", "indirizzo2", {"INDIRIZZO", "2"}},
        WordsCase{"LettersWithDots", "C.A.P.", {"CAP"}},
        WordsCase{"LettersWithDotsNoLastDot", "c.a.p", {"CAP"}},
        WordsCase{"AMarkWithItsDot", "N. civico", {"N", "CIVICO"}},
        WordsCase{"AccentAndApostrophe", "citta'", {"CITTA"}},
        WordsCase{"GluedKnownWords", "DESCRIZIONECOMUNE", {"DESCRIZIONE", "COMUNE"}},
        WordsCase{"GluedMark", "NCIVICO", {"N", "CIVICO"}},
        WordsCase{"GluedToTheListsSubject", "CAPSCUOLA", {"CAP", "SCUOLA"}},
        WordsCase{"GluedWithAChannel", "INDIRIZZOEMAILSCUOLA", {"INDIRIZZO", "EMAIL", "SCUOLA"}},
        WordsCase{
            "GluedToAnUnknownWordBesideALongOne", "INDIRIZZOCLIENTE", {"INDIRIZZO", "CLIENTE"}},
        WordsCase{"AWordThatOnlyBeginsWithCap", "CAPIENZA", {"CAPIENZA"}},
        WordsCase{"AWordThatOnlyBeginsWithProv", "provenienza", {"PROVENIENZA"}},
        WordsCase{"AWordThatOnlyBeginsWithCitta", "Cittadinanza", {"CITTADINANZA"}},
        WordsCase{"TooLittleLeftOver", "PROVINCIALE", {"PROVINCIALE"}}),
    CaseName{});

// A subject is what remains of several headers once a known word is taken off: CODICE, CAP and
// INDIRIZZO each leave SCUOLA here. REGIONE adds nothing and does no harm.
TEST(HeaderSubjectsTest, AWordGluedToSeveralHeadersIsTheListsSubject) {
    EXPECT_EQ(HeaderSubjects({"CODICESCUOLA", "CAPSCUOLA", "INDIRIZZOSCUOLA", "REGIONE"},
                             AddressColumnMeanings()),
              std::vector<std::string>{"SCUOLA"});
    // One header is no subject: CAPIENZA and PROVENIENZA leave different words.
    EXPECT_THAT(HeaderSubjects({"capienza", "provenienza", "comune"}, AddressColumnMeanings()),
                testing::IsEmpty());
}

// Columns for comune, province, CAP, street, house number and locality.
using Columns = std::vector<std::size_t>;

// With a tie set, the columns are left empty and are not compared. A tie names the role and the
// two columns that fit it equally well, counted from 0.
struct MeaningCase {
    const char* name;
    std::vector<std::string> headers;
    Columns columns;
    std::optional<ColumnsByMeaning::Tie> tie;
};

void PrintTo(const MeaningCase& c, std::ostream* os) {
    *os << c.name;
}

class ColumnsByMeaningTest : public testing::TestWithParam<MeaningCase> {};

// The empty last argument means that no column is given beforehand, so each role is found from the
// headers alone.
TEST_P(ColumnsByMeaningTest, FindsEachRolesColumn) {
    const ColumnsByMeaning found =
        FindColumnsByMeaning(GetParam().headers, AddressColumnMeanings(), {});
    // This has to be an ASSERT: after a mismatch the lines below would read a tie that is not
    // there.
    ASSERT_EQ(found.Tied.has_value(), GetParam().tie.has_value());
    if (found.Tied) {
        EXPECT_EQ(found.Tied->Role, GetParam().tie->Role);
        EXPECT_EQ(found.Tied->First, GetParam().tie->First);
        EXPECT_EQ(found.Tied->Second, GetParam().tie->Second);
        // Once a tie is found, the test asks nothing about the other roles' columns.
        return;
    }
    EXPECT_EQ(found.Columns, GetParam().columns);
}

// Rows read comune, province, CAP, street, house number, locality. In Schools the comune is column
// 6, DESCRIZIONECOMUNE, because column 5 holds a code, and the street is column 3, because columns
// 7 and 8 name an email or PEC address. In Hotels the province is column 4, sigla_provincia, ahead
// of nome_provincia in column 5. A role whose only candidate is a code or another channel gets
// None, not a poor guess. Città serves as the comune and leaves Località to the locality role. Two
// headers that fit equally well are reported as a tie, not settled by position.
INSTANTIATE_TEST_SUITE_P(
    Lists, ColumnsByMeaningTest,
    testing::Values(
        MeaningCase{"PlainWords",
                    {"comune", "provincia", "cap", "indirizzo", "civico"},
                    {0, 1, 2, 3, 4, None},
                    std::nullopt},
        MeaningCase{"Schools",
                    {"CODICESCUOLA", "DENOMINAZIONESCUOLA", "PROVINCIA", "INDIRIZZOSCUOLA",
                     "CAPSCUOLA", "CODICECOMUNESCUOLA", "DESCRIZIONECOMUNE", "INDIRIZZOEMAILSCUOLA",
                     "INDIRIZZOPECSCUOLA", "SITOWEBSCUOLA"},
                    {6, 2, 4, 3, None, None},
                    std::nullopt},
        MeaningCase{"Hotels",
                    {"denominazione", "nome_comune", "localita", "CAP", "sigla_provincia",
                     "nome_provincia", "indirizzo", "numero_civico", "capienza", "telefono",
                     "email"},
                    {1, 4, 3, 6, 7, 2},
                    std::nullopt},
        MeaningCase{"WordsOfResidence",
                    {"Comune di residenza", "cap_residenza", "Indirizzo sede", "N. civico"},
                    {0, None, 1, 2, 3, None},
                    std::nullopt},
        MeaningCase{"OtherSpellings",
                    {"via", "n_civico", "citta'", "c.a.p.", "Prov."},
                    {2, 4, 3, 0, 1, None},
                    std::nullopt},
        MeaningCase{"NamedOutAndPostal",
                    {"denominazione comune", "codice postale", "numero civico"},
                    {0, None, 1, None, 2, None},
                    std::nullopt},
        MeaningCase{"SmallLettersAndCapitals",
                    {"nomeComune", "capResidenza", "indirizzoSede", "numeroCivico"},
                    {0, None, 1, 2, 3, None},
                    std::nullopt},
        MeaningCase{"ComuneBeforeLocalita",
                    {"localit\xE0", "comune"},
                    {1, None, None, None, None, 0},
                    std::nullopt},
        MeaningCase{"CittaBeforeLocalita",
                    {"Localit\xE0", "Citt\xE0"},
                    {1, None, None, None, None, 0},
                    std::nullopt},
        MeaningCase{"LocalityBesideTheComune",
                    {"comune", "frazione", "cap"},
                    {0, None, 2, None, None, 1},
                    std::nullopt},
        MeaningCase{"FewerWordsFirst",
                    {"comune di nascita", "comune", "cap"},
                    {1, None, 2, None, None, None},
                    std::nullopt},
        MeaningCase{"ACodeIsNoName",
                    {"codice_istat_comune", "id_comune", "comune"},
                    {2, None, None, None, None, None},
                    std::nullopt},
        MeaningCase{"ACodeAlone",
                    {"codice comune", "cap"},
                    {None, None, 1, None, None, None},
                    std::nullopt},
        MeaningCase{"AnotherChannel",
                    {"indirizzo email", "indirizzo PEC", "comune", "indirizzo"},
                    {2, None, None, 3, None, None},
                    std::nullopt},
        MeaningCase{"AnotherChannelAlone",
                    {"comune", "indirizzo e-mail"},
                    {0, None, None, None, None, None},
                    std::nullopt},
        MeaningCase{"SiglaBeforePlainBeforeName",
                    {"comune", "nome provincia", "provincia", "sigla provincia"},
                    {0, 3, None, None, None, None},
                    std::nullopt},
        MeaningCase{"PlainBeforeName",
                    {"comune", "descrizione provincia", "prov"},
                    {0, 2, None, None, None, None},
                    std::nullopt},
        MeaningCase{"NumeroOnlyAlone",
                    {"comune", "numero camere", "numero"},
                    {0, None, None, None, 2, None},
                    std::nullopt},
        MeaningCase{"CivicoBeforeNumero",
                    {"comune", "numero", "civico"},
                    {0, None, None, None, 2, None},
                    std::nullopt},
        MeaningCase{"WordsThatOnlyBeginWithARolesWord",
                    {"comune", "capienza", "provenienza", "viaggio", "capoluogo"},
                    {0, None, None, None, None, None},
                    std::nullopt},
        MeaningCase{"TwoFitEqually",
                    {"comune di nascita", "comune di residenza", "cap"},
                    {},
                    ColumnsByMeaning::Tie{ComuneColumn, 0, 1}},
        MeaningCase{"TheSameHeaderTwice",
                    {"comune", "cap", "cap"},
                    {},
                    ColumnsByMeaning::Tie{CapColumn, 1, 2}}),
    CaseName{});

// Without a given column these headers tie for the comune, as in the case TwoFitEqually. A given
// column settles that, and the other roles are still found by their headers.
TEST(ColumnsByMeaningTest, AColumnGivenIsTakenAndLeftToNoOtherRole) {
    const std::vector<std::string> headers{"comune di nascita", "comune di residenza", "cap"};
    // The vector has one entry for each role, indexed by the role's constant. NoColumn in an entry
    // leaves that role to be found from the headers.
    std::vector<std::size_t> given(AddressColumnCount, NoColumn);
    given[ComuneColumn] = 1;
    const ColumnsByMeaning found = FindColumnsByMeaning(headers, AddressColumnMeanings(), given);
    EXPECT_FALSE(found.Tied.has_value());
    EXPECT_EQ(found.Columns, (Columns{1, None, 2, None, None, None}));
    // A column given for a role that its header does not name.
    given[ComuneColumn] = NoColumn;
    // Column 0 is now taken by the street, although its header speaks of a comune. That leaves
    // column 1 as the only candidate for the comune, so there is no tie any more and CAP stays at
    // 2.
    given[StreetColumn] = 0;
    EXPECT_EQ(FindColumnsByMeaning(headers, AddressColumnMeanings(), given).Columns,
              (Columns{1, None, 2, 0, None, None}));
}

// The column is an index from 0, while the name given and the message count from 1 as a user does.
// The error is a fragment that the message has to contain, not the whole of it.
struct NamedCase {
    const char* name;
    std::string named;
    std::optional<std::size_t> column;
    std::string error;
};

void PrintTo(const NamedCase& c, std::ostream* os) {
    *os << c.name;
}

class NamedColumnTest : public testing::TestWithParam<NamedCase> {};

// CAP and cap share one key, so that name alone cannot choose between them. The last header, 2020,
// consists of digits, as a column number does.
TEST_P(NamedColumnTest, FindsTheColumnAUserNames) {
    const std::vector<std::string> headers{"Scuola", "Citt\xE0", "CAP", "cap", "2020"};
    std::string error;
    EXPECT_EQ(NamedColumn(headers, GetParam().named, &error), GetParam().column);
    EXPECT_THAT(error, testing::HasSubstr(GetParam().error));
}

// A number counts from 1: "3" is index 2 and " 5 " is index 4, while 0 and 6 lie outside the five
// columns. The huge number does not fit in 64 bits and still has to end in the same kind of
// message, not wrap round to a valid column. Messages are in UTF-8: the header's single byte E0
// comes out as C3 A0. For the ambiguous "Cap" the message gives both numbers, 3 and 4, so that the
// user can pick one.
INSTANTIATE_TEST_SUITE_P(
    Names, NamedColumnTest,
    testing::Values(
        NamedCase{"ByItsHeader", "Scuola", 0, ""},
        NamedCase{"LetterCaseAndAccentIgnored", "CITTA", 1, ""},
        NamedCase{"ByItsNumber", "3", 2, ""}, NamedCase{"NumberWithBlanks", " 5 ", 4, ""},
        NamedCase{"NumberZero", "0", std::nullopt, "the list has no column 0: its 5 columns are"},
        NamedCase{"NumberBeyondTheLast", "6", std::nullopt, "no column 6"},
        NamedCase{"HugeNumber", "99999999999999999999", std::nullopt, "no column"},
        NamedCase{"NoSuchHeader", "comune", std::nullopt,
                  "the list has no column \"comune\": the header has Scuola, Citt\xC3\xA0, CAP"},
        NamedCase{"TwoOfThatName", "Cap", std::nullopt,
                  "several columns named \"Cap\" (3 and 4): give its number instead"}),
    CaseName{});

} // namespace
