// A CAP typed into the search box: found in the row that shows it, else in any CAP of the row's
// place; a text a name begins with finds the name as it always did.
#include "tables/CapSearch.h"
#include "CaseName.h"
#include "tables/RowStore.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {
RowStore Store(std::string_view bytes) {
    RowStore s;
    s.LoadFromBytes(bytes);
    return s;
}

// "Tutti i CAP" as the window shows it: a comune of several CAPs either on one row under its
// generic code (ROMA) or on a row per CAP (FERRARA); homonyms told apart by their province; a
// locality with a CAP of its own that the comuni's table does not hold; a name that begins with
// digits.
const char* const Localities = "8 MARZO\t12345\tXX\t\r\n"
                               "CAMIGLIATELLO SILANO (SPEZZANO DELLA SILA)\t87052\tCS\t0984\r\n"
                               "FERRARA\t44121\tFE\t0532\r\n"
                               "FERRARA\t44122\tFE\t0532\r\n"
                               "FORL\xCC\t47121\tFC\t0543\r\n"
                               "ROMA\t00100\tRM\t06\r\n"
                               "SAN TEODORO\t98030\tME\t0941\r\n"
                               "SAN TEODORO\t07052\tSS\t0784\r\n";
const char* const ComuniCaps = "FERRARA\t44121 44122 44123 44124\tFE\t038008\r\n"
                               "FORL\xCC\t47121 47122\tFC\t040012\r\n"
                               "ROMA\t00118 00184 00199\tRM\t058091\r\n"
                               "SAN TEODORO\t98030\tME\t083093\r\n"
                               "SAN TEODORO\t07052 07099\tSS\t090092\r\n";
const char* const Streets = "8 OTTOBRE 2001 (VIA)\t20138\tMI\t\r\n"
                            "ABBA GIUSEPPE CESARE (VIA)\t20158\tMI\t\r\n"
                            "ANGELO (VIA DELL')\t20186\tMI\t\r\n"
                            "CAVOUR (PIAZZA)\t20121\tMI\t\r\n"
                            "CAVOUR (VIA)\t20186\tMI\t\r\n";

struct CapCase {
    const char* name;
    const char* text;
    std::optional<std::size_t> row;
};

class LocalityListSearch : public testing::TestWithParam<CapCase> {};

TEST_P(LocalityListSearch, FindsByNameThenByAnyCapOfThePlace) {
    const RowStore list = Store(Localities);
    PlaceCaps places;
    places.Load(list, Store(ComuniCaps));
    EXPECT_EQ(FindRowByNameOrCap(list, GetParam().text, places), GetParam().row);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, LocalityListSearch,
    testing::Values(CapCase{"NameAsToday", "rom", 5}, CapCase{"NameOfDigitsFirst", "8", 0},
                    CapCase{"CapTheRowShows", "47121", 4}, CapCase{"CapBeginning", "4412", 2},
                    CapCase{"RowShowingTheCapBeforeItsFirstRow", "44122", 3},
                    CapCase{"CapOnlyThePlaceHasFindsItsFirstRow", "44123", 2},
                    CapCase{"RomaByACapItsRowDoesNotShow", "00184", 5},
                    CapCase{"RomaByItsGenericCode", "001", 5},
                    CapCase{"ProvinceTellsHomonymsApart", "07099", 7},
                    CapCase{"LocalityByItsOwnCap", "87052", 1},
                    CapCase{"CapOfTheNameBeginningWithDigits", "12345", 0},
                    CapCase{"NoSuchCap", "99999", std::nullopt},
                    CapCase{"LongerThanACap", "001840", std::nullopt},
                    CapCase{"DigitsAndLetters", "0018a", std::nullopt},
                    CapCase{"Blank", "00184 ", std::nullopt}, CapCase{"Empty", "", std::nullopt}),
    CaseName{});

class StreetListSearch : public testing::TestWithParam<CapCase> {};

TEST_P(StreetListSearch, FindsTheFirstStreetWithTheCap) {
    const RowStore list = Store(Streets);
    EXPECT_EQ(FindRowByNameOrCap(list, GetParam().text, PlaceCaps()), GetParam().row);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, StreetListSearch,
    testing::Values(CapCase{"FirstStreetOfTheCap", "20186", 2}, CapCase{"CapBeginning", "2012", 3},
                    CapCase{"NameBeginningWithDigits", "8 ", 0},
                    CapCase{"DigitsOfTheNameFirst", "8", 0}, CapCase{"CapOfThatStreet", "20138", 0},
                    CapCase{"NameAsToday", "cav", 3}, CapCase{"NoSuchCap", "30100", std::nullopt}),
    CaseName{});

TEST(CapSearch, AComuneComesBeforeTheLocalitiesInsideIt) {
    const RowStore list = Store("CANALE (PERGINE VALSUGANA)\t38057\tTN\t0461\r\n"
                                "MONTAGNAGA (BASELGA DI PIN\xC8)\t38042\tTN\t0461\r\n"
                                "OSTIA (ROMA)\t00121\tRM\t06\r\n"
                                "PERGINE VALSUGANA\t38057\tTN\t0461\r\n"
                                "ROMA\t00100\tRM\t06\r\n");
    PlaceCaps places;
    places.Load(list, Store("PERGINE VALSUGANA\t38057\tTN\t022139\r\n"
                            "ROMA\t00118 00121 00184\tRM\t058091\r\n"));
    EXPECT_EQ(FindRowByCap(list, "38057", places), 3u);
    EXPECT_EQ(FindRowByCap(list, "380", places), 3u);
    // Also where only the comune's place has the CAP that the locality's row shows.
    EXPECT_EQ(FindRowByCap(list, "00121", places), 4u);
    // A locality's own CAP, which no comune has, finds the locality.
    EXPECT_EQ(FindRowByCap(list, "38042", places), 1u);
}

TEST(CapSearch, WithoutTheComuniTableARowIsFoundByTheCapItShows) {
    const RowStore list = Store(Localities);
    EXPECT_EQ(FindRowByCap(list, "00184", PlaceCaps()), std::nullopt);
    EXPECT_EQ(FindRowByCap(list, "00100", PlaceCaps()), 5u);
}

TEST(CapSearch, PlacesFollowTheListTheyWereLoadedFor) {
    const RowStore list = Store(Localities);
    PlaceCaps places;
    places.Load(list, Store(ComuniCaps));
    EXPECT_EQ(places.CapsOf(5), "00118 00184 00199");
    EXPECT_EQ(places.CapsOf(1), "");
    EXPECT_EQ(places.CapsOf(list.Count()), "");
    places.Clear();
    EXPECT_EQ(places.CapsOf(5), "");
}

TEST(CapSearch, RowsWithoutACapFieldAreNoMatch) {
    // Fewer than two TABs: the text is no CAP (the row's fields say so, not its bytes).
    const RowStore list = Store("00184\r\nA\t00184\r\nB\t00184\tRM\r\n");
    EXPECT_EQ(FindRowByCap(list, "00184", PlaceCaps()), 2u);
}

TEST(CapSearch, EmptyListFindsNothing) {
    EXPECT_EQ(FindRowByNameOrCap(Store(""), "00184", PlaceCaps()), std::nullopt);
}
} // namespace
