// Street tables from OpenStreetMap extracts: the city's addresses told from the others, folded as
// a register's are, in each of the three forms an extract comes in; the city named on the command
// line; the report, the notice and the warning; broken extracts.
#include "CaseName.h"
#include "ImportRun.h"
#include "OsmFixture.h"
#include "ScopedProgramPath.h"
#include "TempDir.h"

#include "ImportCity.h"
#include "OsmImport.h"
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
using testing::Not;

// A few comuni in the checker's tables' own format: Torino with the CAPs the fixture uses, its
// neighbours, a comune of two languages and a name two comuni share.
const std::string ComuniCap = "ALESSANDRIA\t15121 15122 15137\tAL\t006003\r\n"
                              "BOLZANO\t39100\tBZ\t021008\r\n"
                              "BORGARO TORINESE\t10071\tTO\t001028\r\n"
                              "MONCALIERI\t10024\tTO\t001156\r\n"
                              "REGGIO DI CALABRIA\t89121 89122\tRC\t080063\r\n"
                              "REGGIO NELL'EMILIA\t42121 42122\tRE\t035033\r\n"
                              "SAMONE\t38059\tTN\t022165\r\n"
                              "SAMONE\t10010\tTO\t001235\r\n"
                              "TORINO\t10121 10122 10123 10124 10125 10126 10128 10156\tTO\t001272"
                              "\r\n";
// Other names of comuni. The code in the second field ties a name to its comune: BOZEN has 021008,
// the code at the end of BOLZANO's row above.
const std::string ComuniNomi = "BOZEN\t021008\tBZ\tlingua\r\n"
                               "CALLIANO\t022034\tTN\tprecedente\r\n";

// Looked up from the two tables above as text, so the tests that use it need no comuni files on
// disk. Its eight CAPs do not include the generic 10100, on which some of the counts below rest.
ImportCity Torino() {
    return FindImportCity("Torino", ComuniCap, ComuniNomi);
}

// ---- the city's addresses, folded ----------------------------------------------------------

struct FormCase {
    // One form of the extract and the way it reaches the importer, as a file or as bytes already
    // read.
    const char* name;
    std::string form; // the fixture's file: osm, pbf, bz2
    OsmFormat format;
    bool fromMemory;
};

void PrintTo(const FormCase& c, std::ostream* os) {
    *os << c.name;
}

class OsmFormTest : public testing::TestWithParam<FormCase> {};

// The same data goes through all the forms, so table and counts are written once. A difference in
// one case points to the reading of that form and not to the folding of addresses.
TEST_P(OsmFormTest, FoldsTheCitysAddressesAsARegisterIs) {
    const std::string path = OsmFixture(GetParam().form);
    // Either the path or the bytes are filled, never both. The bytes stay in a named variable so
    // that they live until the import is done.
    const std::string bytes = GetParam().fromMemory ? ReadWholeFile(path) : std::string();
    const OsmInput input{GetParam().fromMemory ? std::string() : path, bytes, GetParam().format};
    // The name given here is the same for all cases, even for PBF and bzip2 data: the format must
    // be taken from the input's own field and not from the name's ending.
    const OsmImportResult result = ImportOsm(input, "torino.osm", Torino());
    EXPECT_EQ(result.Table, OsmFixtureTorinoTable);
    const OsmImportReport& r = result.Osm;
    EXPECT_EQ(result.Report.Layout, "OpenStreetMap");
    // The objects read are 25 + 2 + 1 = 28, of which 23 have a house number. One of the two ways
    // has none and so is read without counting as an address.
    EXPECT_EQ(r.Read.Nodes, 25u);
    EXPECT_EQ(r.Read.Ways, 2u);
    EXPECT_EQ(r.Read.Relations, 1u);
    EXPECT_EQ(r.Addresses, 23u);
    EXPECT_EQ(r.NodeAddresses, 21u);
    EXPECT_EQ(r.WayAddresses, 1u);
    EXPECT_EQ(r.RelationAddresses, 1u);
    // Each of the 23 addresses ends in one group: 18 taken, 1 without a postcode, 2 with another
    // postcode, 1 of another city and 1 without a street. The Named counts are parts of their
    // groups and must not be added to the sum.
    EXPECT_EQ(r.Taken, 18u);
    EXPECT_EQ(r.WithoutPostcode, 1u);
    EXPECT_EQ(r.NamedWithoutPostcode, 1u);
    EXPECT_EQ(r.OtherPostcode, 2u); // Moncalieri's, and the city's generic 10100
    EXPECT_EQ(r.NamedOtherPostcode, 0u);
    // This address has one of Torino's CAPs but names another comune in addr:city, and the name
    // decides against the CAP.
    EXPECT_EQ(r.OtherCity, 1u);
    EXPECT_EQ(r.OtherCities, (std::map<std::string, std::size_t>{{"Borgaro Torinese", 1}}));
    EXPECT_EQ(r.WithoutStreet, 1u);
    // A house number that cannot be read does not cost the address its place: it is among the 18
    // taken, and just its number is missing from the runs.
    EXPECT_EQ(r.NumbersNotRead, 1u);
    EXPECT_EQ(r.NumbersNotReadSeen, (std::vector<std::pair<std::string, std::size_t>>{{"snc", 1}}));
    // Ten streets give twelve rows because Via Nizza and Via Roma have two CAPs each.
    EXPECT_EQ(result.Report.Streets, 10u);
    EXPECT_EQ(result.Report.TableRows, 12u);
    // Torino has eight CAPs in the table of comuni; 10156 is the one that no address of the
    // fixture carries.
    EXPECT_EQ(r.CapsWritten, 7u);
    EXPECT_FALSE(r.FewPostcodes());
    // The typographic apostrophe of Sant’Agostino is cp1252's own: nothing approximated.
    EXPECT_EQ(result.Report.Approximated, 0u);
}

// PBF and XML are read both from a file and from memory, bzip2 from a file.
INSTANTIATE_TEST_SUITE_P(Forms, OsmFormTest,
                         testing::Values(FormCase{"Xml", "osm", OsmFormat::Xml, false},
                                         FormCase{"Pbf", "pbf", OsmFormat::Pbf, false},
                                         FormCase{"XmlBzip2", "bz2", OsmFormat::XmlBz2, false},
                                         FormCase{"PbfInMemory", "pbf", OsmFormat::Pbf, true},
                                         FormCase{"XmlInMemory", "osm", OsmFormat::Xml, true}),
                         CaseName{});

// The extract's own date and its newest edit differ on purpose, 1 May against 15 April, so the
// date found shows which of the two was used.
TEST(OsmImportTest, DatesTheDataByTheExtractOrElseItsNewestEdit) {
    const OsmImportResult pbf =
        ImportOsm({OsmFixture("pbf"), {}, OsmFormat::Pbf}, "torino.osm.pbf", Torino());
    EXPECT_EQ(pbf.Osm.Read.Timestamp, "2025-05-01T06:00:00Z");
    // The PBF form carries its date in the file header, and that goes before the edits of the
    // objects. The notice must say which kind of date it gives, since a newest edit tells less
    // about the age of the data.
    EXPECT_TRUE(pbf.Osm.Read.TimestampOfExtract);
    EXPECT_THAT(pbf.Notice, HasSubstr("the OpenStreetMap extract `torino.osm.pbf`, of "
                                      "2025-05-01T06:00:00Z (the extract's own date)"));
    // An XML file gives no date of its own: its newest edit, the building's, dates it.
    const OsmImportResult xml =
        ImportOsm({OsmFixture("osm"), {}, OsmFormat::Xml}, "torino.osm", Torino());
    EXPECT_EQ(xml.Osm.Read.Timestamp, "2025-04-15T08:30:00Z");
    EXPECT_FALSE(xml.Osm.Read.TimestampOfExtract);
    EXPECT_THAT(xml.Notice, HasSubstr("`torino.osm`, of 2025-04-15T08:30:00Z (the newest edit"));
}

// The notice is headed by the name of the table it goes with, not by that of the extract. Its
// counts are those of the folding test above, so a change to the fixture must be made in both
// places.
TEST(OsmImportTest, NoticeCarriesTheAttributionAndTheLicence) {
    const OsmImportResult r =
        ImportOsm({OsmFixture("pbf"), {}, OsmFormat::Pbf}, "torino.osm.pbf", Torino());
    EXPECT_THAT(r.Notice, HasSubstr("# torino.txt: source and terms\n"));
    EXPECT_THAT(r.Notice, HasSubstr("\xC2\xA9 OpenStreetMap contributors, ODbL"));
    EXPECT_THAT(r.Notice, HasSubstr("Open Database License (ODbL) 1.0"));
    EXPECT_THAT(r.Notice, HasSubstr("took the 18 addresses"));
    EXPECT_THAT(r.Notice, HasSubstr("(12 rows for 10 streets)"));
}

// An extract in memory, its objects given as XML.
std::string Extract(const std::string& objects) {
    // The objects are put in as they are, so they must be well-formed XML already. The file gives
    // no date of its own.
    return "<?xml version='1.0' encoding='UTF-8'?>\n<osm version=\"0.6\">\n" + objects + "</osm>\n";
}

// The values go into the attributes without escaping. This lets a test pass a character reference
// such as &#9;, but a bare ampersand, a less-than sign or a double quote would break the document.
std::string AddressNode(int id, const std::string& street, const std::string& number,
                        const std::string& postcode, const std::string& city) {
    std::string node = "<node id=\"" + std::to_string(id) +
                       "\" version=\"1\" timestamp=\"2025-01-01T00:00:00Z\" lat=\"45\" lon=\"7\">"
                       "<tag k=\"addr:street\" v=\"" +
                       street + "\"/><tag k=\"addr:housenumber\" v=\"" + number + "\"/>";
    // An empty postcode or city leaves the tag out altogether. An object without the tag is the
    // case these tests need, which is not the same as one with an empty value.
    if (!postcode.empty()) {
        node += "<tag k=\"addr:postcode\" v=\"" + postcode + "\"/>";
    }
    if (!city.empty()) {
        node += "<tag k=\"addr:city\" v=\"" + city + "\"/>";
    }
    return node + "</node>\n";
}

TEST(OsmImportTest, WarnsWhenFewOfTheCitysAddressesCarryAPostcode) {
    // One of eleven addresses named Torino carries a postcode.
    std::string objects = AddressNode(1, "Via Roma", "1", "10121", "Torino");
    // Ten more addresses that belong to Torino by their addr:city alone. With the first they make
    // eleven, of which one has a postcode: 1 in 11 is just under the limit of 1 in 10.
    for (int i = 2; i <= 11; ++i) {
        objects += AddressNode(i, "Via Roma", std::to_string(i), "", "Torino");
    }
    const std::string bytes = Extract(objects);
    // An empty path makes the importer read the bytes; the name is there for its messages.
    const OsmImportResult few = ImportOsm({{}, bytes, OsmFormat::Xml}, "few.osm", Torino());
    EXPECT_EQ(few.Osm.CityAddresses(), 11u);
    EXPECT_EQ(few.Osm.CityAddressesWithPostcode(), 1u);
    EXPECT_THAT(OsmWarningText(few, Torino()),
                HasSubstr("only 1 of the 11 addresses of Torino in the extract carry a postcode, "
                          "fewer than 1 in 10"));
    // One in ten is enough.
    const std::string tenth = Extract(objects + AddressNode(12, "Via Po", "2", "10124", ""));
    const OsmImportResult enough = ImportOsm({{}, tenth, OsmFormat::Xml}, "x.osm", Torino());
    // Node 12 names no city, but its CAP makes it one of Torino's. Now 2 of 12 addresses carry a
    // postcode, which is above the limit, and no warning is given as an empty text.
    EXPECT_EQ(OsmWarningText(enough, Torino()), "");
}

TEST(OsmImportTest, ReportsTheHouseNumbersNotReadWithTheirCounts) {
    // Five kinds are shown, the rest counted; a control character is not passed to a terminal.
    std::string objects;
    int id = 1;
    // Nine of the ten numbers cannot be read; "12" is the one that can. The tab is given as a
    // character reference because an XML parser turns a bare tab in an attribute into a blank, and
    // then the report would have nothing to replace.
    for (const std::string number :
         {"snc", "snc", "SNC", "12/1", "km 3", "3&#9;int. 4", "10,12", "s.n.", "1-2-3", "12"}) {
        objects += AddressNode(id++, "Via Roma", number, "10121", "");
    }
    const std::string bytes = Extract(objects);
    const OsmImportResult r = ImportOsm({{}, bytes, OsmFormat::Xml}, "x.osm", Torino());
    // All ten addresses are taken, since an unread number leaves the street and its CAP usable.
    EXPECT_EQ(r.Osm.Taken, 10u);
    EXPECT_EQ(r.Osm.NumbersNotRead, 9u);
    // Spellings are counted as they stand, so "snc" and "SNC" are two kinds. The most frequent
    // comes first and the rest follow in the order they were met: five kinds cover 2 + 1 + 1 + 1 +
    // 1 = 6 numbers, and "10,12", "s.n." and "1-2-3" are the 3 others.
    EXPECT_THAT(OsmReportText(r, Torino(), "x.osm", "t.txt", "n.md"),
                HasSubstr("house numbers not read, their streets kept: 9 (\"snc\" 2, \"SNC\" 1, "
                          "\"12/1\" 1, \"km 3\" 1, \"3 int. 4\" 1, others 3)\n"));
}

TEST(OsmImportTest, ACityWithoutAddressesGivesNoTable) {
    // A comune the list knows but whose CAPs and name appear nowhere in the fixture, so the error
    // comes from the extract and not from the search for the city.
    const ImportCity alessandria = FindImportCity("Alessandria", ComuniCap, ComuniNomi);
    try {
        ImportOsm({OsmFixture("pbf"), {}, OsmFormat::Pbf}, "torino.osm.pbf", alessandria);
        // Without this the test would pass when no error is thrown at all.
        FAIL() << "no error";
    } catch (const ImportError& e) {
        // The message counts the 23 objects with a house number, which tells an extract of the
        // wrong place from one that holds no addresses.
        EXPECT_THAT(e.what(), HasSubstr("no address of ALESSANDRIA in the extract: 23 objects "
                                        "with a house number"));
    }
}

// The same extract read for a neighbour. In Torino's run this address is one of the two with
// another postcode; here it is the single one taken, and Torino's own are left out.
TEST(OsmImportTest, AnyComuneTakesItsOwnAddresses) {
    const ImportCity moncalieri = FindImportCity("Moncalieri", ComuniCap, ComuniNomi);
    const OsmImportResult r =
        ImportOsm({OsmFixture("osm"), {}, OsmFormat::Xml}, "torino.osm", moncalieri);
    EXPECT_EQ(r.Table, "GENOVA (STRADA)\t10024\tTO\t\r\n");
    EXPECT_EQ(r.Osm.Taken, 1u);
}

// ---- the city named on the command line -----------------------------------------------------

struct CityCase {
    // A city as typed and what must come of it. An empty fileName turns the last field from the
    // expected caption into a part of the expected error message.
    const char* name;
    std::string given;
    std::string fileName; // empty: refused
    std::string captionOrMessage;
};

void PrintTo(const CityCase& c, std::ostream* os) {
    *os << c.name;
}

class ImportCityTest : public testing::TestWithParam<CityCase> {};

TEST_P(ImportCityTest, FindsTheComuneAndItsTable) {
    const CityCase& c = GetParam();
    // The refused cases end here with the return; going on would look the city up again outside
    // the try and let the error escape from the test.
    if (c.fileName.empty()) {
        try {
            FindImportCity(c.given, ComuniCap, ComuniNomi);
            FAIL() << "no error";
        } catch (const ImportError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.captionOrMessage));
        }
        return;
    }
    const ImportCity city = FindImportCity(c.given, ComuniCap, ComuniNomi);
    EXPECT_EQ(city.FileName, c.fileName);
    EXPECT_EQ(city.Caption, c.captionOrMessage);
}

// A city of the program's catalogue keeps its short file name and caption, as regcal.txt and
// "R.Calabria"; another comune gets both from its name in the list, the file name in small letters
// without blanks and apostrophes. A name that two comuni share needs its province, which then also
// goes into the file name, as samone-to.txt. Roma is in the catalogue but not in ComuniCap, so its
// message differs from that for a name nobody knows.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImportCityTest,
    testing::Values(
        CityCase{"CatalogueCaption", "Torino", "torino.txt", "Torino"},
        CityCase{"CatalogueFileStem", "regcal", "regcal.txt", "R.Calabria"},
        CityCase{"CatalogueCitysComuneByItsName", "Reggio di Calabria", "regcal.txt", "R.Calabria"},
        CityCase{"AnyComune", "alessandria", "alessandria.txt", "ALESSANDRIA"},
        CityCase{"ApostropheAndBlanksLeftOutOfTheFile", "Reggio nell'Emilia",
                 "reggionellemilia.txt", "REGGIO NELL'EMILIA"},
        CityCase{"ByItsNameInTheSecondLanguage", "Bozen", "bolzano.txt", "BOLZANO"},
        CityCase{"SharedNameWithItsProvince", "Samone (TO)", "samone-to.txt", "SAMONE"},
        CityCase{"SharedNameWithoutProvince", "Samone", "",
                 "several comuni are named \"Samone\": SAMONE (TN), SAMONE (TO); give the "
                 "province in brackets, as \"SAMONE (TN)\""},
        CityCase{"NoSuchComune", "Atlantide", "", "no comune is named \"Atlantide\""},
        CityCase{"CatalogueCityMissingFromTheList", "Roma", "",
                 "the list of comuni (comuni-cap.txt) has no Roma (RM)"}),
    CaseName{});

TEST(ImportCityTest, KnowsTheCitysNamesAndCaps) {
    const ImportCity torino = Torino();
    EXPECT_EQ(torino.Province, "TO");
    EXPECT_TRUE(torino.HasCap("10121"));
    // The generic CAP is not in Torino's row and must not pass as one of the city's. The next
    // check gives the first four digits of real CAPs: a CAP must match whole, so searching for it
    // as a piece of the row's text would be wrong.
    EXPECT_FALSE(torino.HasCap("10100"));
    EXPECT_FALSE(torino.HasCap("1012"));
    EXPECT_TRUE(torino.IsNamed("torino"));
    // Names are compared without regard to letter case, dots and blanks, because addr:city is
    // typed by hand.
    EXPECT_TRUE(torino.IsNamed(" T.O.R.I.N.O "));
    EXPECT_FALSE(torino.IsNamed("Borgaro Torinese"));
    const ImportCity bolzano = FindImportCity("Bolzano", ComuniCap, ComuniNomi);
    EXPECT_TRUE(bolzano.IsNamed("Bozen"));
    // A comune with two languages is often tagged with both names at once; either order and either
    // sign between them must do.
    EXPECT_TRUE(bolzano.IsNamed("Bolzano - Bozen"));
    EXPECT_TRUE(bolzano.IsNamed("Bozen/Bolzano"));
    const ImportCity reggio = FindImportCity("Reggio nell'Emilia", ComuniCap, ComuniNomi);
    // The everyday form leaves out "nell'", so it matches neither the list's name nor any name in
    // ComuniNomi as it stands.
    EXPECT_TRUE(reggio.IsNamed("Reggio Emilia"));
    // Mestre has no row of its own in the list given here. Its CAPs come from VENEZIA's row, while
    // the table keeps the name mestre.txt, and addresses tagged with either name are its own.
    const ImportCity mestre = FindImportCity("mestre", "VENEZIA\t30121 30171\tVE\t027042\r\n", "");
    EXPECT_EQ(mestre.FileName, "mestre.txt");
    EXPECT_TRUE(mestre.IsNamed("Venezia"));
    EXPECT_TRUE(mestre.IsNamed("Mestre"));
}

// ---- the command line -------------------------------------------------------------------------

// A program directory holding the fixture's comuni tables, where the tool finds them.
class RunImportExtractTest : public testing::Test {
protected:
    // Members are set up in the order they are declared, so m_dir must stay before m_program,
    // whose path is made from it. No program is written at that path; what counts is its
    // directory, where the comuni tables are put before a test begins.
    RunImportExtractTest() : m_program(m_dir.File("ziplo-import-streets")) {
        m_dir.Write("comuni-cap.txt", ComuniCap);
        m_dir.Write("comuni-nomi.txt", ComuniNomi);
    }

    TempDir m_dir;
    ScopedProgramPath m_program;
};

// The whole path from the command line to the files: the table, the notice beside it and the
// report, which is compared to the last character, so a line added to the report has to be added
// here.
TEST_F(RunImportExtractTest, WritesTheTableAndItsNoticeAndReports) {
    const ToolRun run = RunTool({"Torino", OsmFixture("pbf")}, m_dir.Path());
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(ReadWholeFile(m_dir.File("torino.txt")), OsmFixtureTorinoTable);
    const std::string notice = ReadWholeFile(m_dir.File("torino-NOTICE.md"));
    EXPECT_THAT(notice, HasSubstr("\xC2\xA9 OpenStreetMap contributors, ODbL"));
    EXPECT_THAT(notice, HasSubstr("`torino.osm.pbf`, of 2025-05-01T06:00:00Z"));
    // The sums can be checked against each other: 25 + 2 + 1 = 28 objects, 21 + 1 + 1 = 23 with a
    // house number, 18 taken and 1 + 2 + 1 + 1 = 5 left out. The address without a postcode that
    // names Torino is counted inside the 1 and not beside it.
    EXPECT_EQ(run.out,
              "read " + OsmFixture("pbf") +
                  " (OpenStreetMap extract, dated 2025-05-01T06:00:00Z)\n"
                  "layout: OpenStreetMap\n"
                  "objects read: 28 (nodes 25, ways 2, relations 1); with a house number: 23 "
                  "(nodes 21, ways 1, relations 1)\n"
                  "addresses of Torino taken: 18\n"
                  "addresses left out: 5 (without a postcode: 1, 1 of them in Torino by "
                  "addr:city; with a postcode none of Torino's CAPs: 2; with a CAP of Torino and "
                  "another addr:city: 1 (Borgaro Torinese 1); without addr:street: 1)\n"
                  "house numbers not read, their streets kept: 1 (\"snc\" 1)\n"
                  "streets written: 10 in 12 rows (one per street and CAP) to " +
                  m_dir.File("torino.txt") +
                  "\n"
                  "CAPs written: 7 of Torino's 8\n"
                  "notice: \xC2\xA9 OpenStreetMap contributors, ODbL, in " +
                  m_dir.File("torino-NOTICE.md") + "\n");
}

TEST_F(RunImportExtractTest, AnyComuneGetsATableOfItsName) {
    TempDir out;
    const ToolRun run =
        RunTool({"--out", out.Path().string(), "Moncalieri", OsmFixture("bz2")}, m_dir.Path());
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(Entries(out.Path()),
              (std::vector<std::string>{"moncalieri-NOTICE.md", "moncalieri.txt"}));
    EXPECT_EQ(ReadWholeFile(out.File("moncalieri.txt")), "GENOVA (STRADA)\t10024\tTO\t\r\n");
}

TEST_F(RunImportExtractTest, WarnsOnStandardErrorAndStillWritesTheTable) {
    std::string objects = AddressNode(1, "Via Roma", "1", "10121", "");
    // Nineteen addresses without a postcode and one with it: 1 in 20 is below the limit of 1 in
    // 10.
    for (int i = 2; i <= 20; ++i) {
        objects += AddressNode(i, "Via Roma", std::to_string(i), "", "Torino");
    }
    const std::string extract = m_dir.Write("few.osm", Extract(objects));
    const ToolRun run = RunTool({"Torino", extract}, m_dir.Path());
    // A warning is not a failure: the exit code stays 0 and the table is written, so a script must
    // look at standard error to notice it.
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "ziplo-import-streets: warning: only 1 of the 20 addresses of Torino in "
                       "the extract carry a postcode, fewer than 1 in 10: the table leaves most "
                       "of its streets out and would mislead\n");
    // Number 1 was read, but the street has a single CAP, so its last field stays empty. Runs are
    // written just for streets that need them to tell their CAPs apart.
    EXPECT_EQ(ReadWholeFile(m_dir.File("torino.txt")), "ROMA (VIA)\t10121\tTO\t\r\n");
}

// An input the tool must refuse and a part of the message it must give.
struct BrokenCase {
    const char* name;
    std::string file;  // its name; "PBF" a copy of the fixture's PBF form
    std::string bytes; // written as given; for "PBF", how many of its bytes to keep
    std::string city;
    std::string message;
};

void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

// The fixture already derives from testing::Test, so the parameter comes through
// WithParamInterface. TestWithParam would bring in testing::Test a second time and make the class
// ambiguous.
class BrokenExtractTest : public RunImportExtractTest,
                          public testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenExtractTest, IsRefusedAndLeavesNoTable) {
    const BrokenCase& c = GetParam();
    std::string path;
    if (c.file == "PBF") {
        const std::string pbf = ReadWholeFile(OsmFixture("pbf"));
        // The cut file is made from the fixture when the test runs, so it is a real PBF up to its
        // last byte. For this case the bytes field holds a number, 300, which must be shorter than
        // the fixture.
        path = m_dir.Write("cut.osm.pbf", pbf.substr(0, std::stoul(c.bytes)));
    } else {
        path = m_dir.Write(c.file, c.bytes);
    }
    m_dir.Write("torino.txt", "OLD\r\n");
    // Taken after the input and the old table are written, so that the comparison at the end shows
    // just what the tool itself leaves behind, such as a notice or a half-written file.
    const std::vector<std::string> before = Entries(m_dir.Path());
    const ToolRun run = RunTool({c.city, path}, m_dir.Path());
    EXPECT_EQ(run.code, 1);
    EXPECT_THAT(run.err, HasSubstr(c.message));
    // Nothing may be reported as read or written when the import fails; the message goes to
    // standard error.
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(ReadWholeFile(m_dir.File("torino.txt")), "OLD\r\n");
    EXPECT_EQ(Entries(m_dir.Path()), before);
}

// The format follows the end of the file's name, so a CSV named .osm.pbf fails as PBF and plain
// XML named .osm.bz2 as bzip2. The last two cases are readable extracts: one has no address for
// the city, and the other is refused for the city's name, which is why its message does not begin
// with the file.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenExtractTest,
    testing::Values(
        BrokenCase{"CutPbf", "PBF", "300", "Torino",
                   "cut.osm.pbf: not a readable OpenStreetMap extract (PBF error"},
        BrokenCase{"CsvNamedPbf", "vie.osm.pbf", "DENOMINAZIONE;CAP\r\nVIA ROMA;10121\r\n",
                   "Torino", "vie.osm.pbf: not a readable OpenStreetMap extract (PBF error"},
        BrokenCase{"BrokenXml", "broken.osm",
                   "<?xml version='1.0'?>\n<osm version=\"0.6\"><node id=\"1\"", "Torino",
                   "broken.osm: not a readable OpenStreetMap extract (XML parsing error"},
        BrokenCase{"XmlOfAnotherKind", "page.osm", "<html><body/></html>", "Torino",
                   "page.osm: not a readable OpenStreetMap extract"},
        BrokenCase{"NotBzip2", "x.osm.bz2", "<osm version=\"0.6\"></osm>", "Torino",
                   "x.osm.bz2: not a readable OpenStreetMap extract (bzip2 error"},
        BrokenCase{"Empty", "empty.osm.pbf", "", "Torino", "empty.osm.pbf: the file is empty"},
        BrokenCase{"NoAddressOfTheCity", "none.osm",
                   "<osm version=\"0.6\"><node id=\"1\" lat=\"1\" lon=\"1\"/></osm>", "Torino",
                   "none.osm: no address of Torino in the extract: 0 objects with a house "
                   "number"},
        BrokenCase{"UnknownComune", "none.osm", "<osm version=\"0.6\"></osm>", "Atlantide",
                   "no comune is named \"Atlantide\""}),
    CaseName{});

TEST_F(RunImportExtractTest, NeedsTheListOfComuni) {
    // The fixture wrote this file, so the test takes it away again. Without the CAPs of the city
    // no address can be told as its own, and the tool must stop before it writes a table.
    std::filesystem::remove(m_dir.File("comuni-cap.txt"));
    const ToolRun run = RunTool({"Torino", OsmFixture("pbf")}, m_dir.Path());
    EXPECT_EQ(run.code, 1);
    EXPECT_THAT(run.err, HasSubstr("comuni-cap.txt, which gives each comune's CAPs"));
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("torino.txt")));
}

TEST_F(RunImportExtractTest, ANameLikeAnAddressOnTheWebIsAFile) {
    // Read from the directory it lies in, by a name libosmium would take for a URL.
    m_dir.Write("https:torino.osm", ReadWholeFile(OsmFixture("osm")));
    // The name must be given without a directory to begin with "https:", so the tool has to run in
    // the directory where the file lies.
    std::filesystem::current_path(m_dir.Path());
    const ToolRun run = RunTool({"Torino", "https:torino.osm"}, m_dir.Path());
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(ReadWholeFile(m_dir.File("torino.txt")), OsmFixtureTorinoTable);
}

TEST_F(RunImportExtractTest, MissingExtractIsNamed) {
    const ToolRun run = RunTool({"Torino", m_dir.File("nowhere.osm.pbf")}, m_dir.Path());
    EXPECT_EQ(run.code, 1);
    EXPECT_THAT(run.err, HasSubstr("nowhere.osm.pbf: no such file"));
}

#ifndef _WIN32
// Starts the built program as a user would, which the other tests do not: they call its function
// within the test's own process. It is left out on Windows because the macros that take the exit
// status apart are POSIX.
TEST(ImportExtractProgramTest, MakesTorinosTableFromTheCommandLine) {
    // The program beside its own list of comuni, the one the build makes.
    TempDir dir;
    // The paths are quoted for the shell because they may hold blanks. The order of the
    // redirections matters: standard output goes to the file first, then standard error follows it
    // there, so report.txt holds both.
    const std::string command = std::string("\"") + ZIPLO_IMPORT_STREETS_EXE + "\" --out \"" +
                                dir.Path().string() + "\" Torino \"" + OsmFixture("pbf") +
                                "\" > \"" + dir.File("report.txt") + "\" 2>&1";
    const int status = std::system(command.c_str());
    // The value from std::system is a wait status and not an exit code. WEXITSTATUS has a meaning
    // just for a process that ended by itself, so this must be asserted first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << ReadWholeFile(dir.File("report.txt"));
    EXPECT_EQ(ReadWholeFile(dir.File("torino.txt")), OsmFixtureTorinoTable);
    EXPECT_THAT(ReadWholeFile(dir.File("report.txt")), HasSubstr("layout: OpenStreetMap\n"));
    // Standard error is in the same file, so this also shows that the fixture gives no warning.
    EXPECT_THAT(ReadWholeFile(dir.File("report.txt")), Not(HasSubstr("warning")));
}
#endif

} // namespace
