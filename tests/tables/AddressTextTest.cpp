/*
 * These tests check how three entry fields and a list mode become the lines of an address. Each
 * case passes through ComposeAddressLines once, and the whole vector is compared, so the number of
 * lines counts as much as their text. In these cases Locality mode gives one line and Street mode
 * gives two.
 */
#include "tables/AddressText.h"
#include "CaseName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using Lines = std::vector<std::string>;

// The three inputs l0, l1 and l2 are passed on in this order: the entry with its brackets, the CAP
// and the province.
struct AddressCase {
    const char* name;
    ListMode mode;
    const char* l0;
    const char* l1;
    const char* l2;
    // Blanks at either end are part of the expectation: an empty province leaves "00184 ROMA " and
    // an empty CAP leaves " RM".
    Lines lines;
};

class Address : public testing::TestWithParam<AddressCase> {};

TEST_P(Address, ComposesLines) {
    const AddressCase& c = GetParam();
    EXPECT_EQ(ComposeAddressLines(c.mode, c.l0, c.l1, c.l2), c.lines);
}

constexpr ListMode Loc = ListMode::Locality;
constexpr ListMode Street = ListMode::Street;

// In Street mode the first bracketed text moves to the front, and the name is what stands before
// the bracket less one character, whatever that is: "CAVOUR (VIA)" loses its blank, but
// "CAVOUR(VIA)" gives "VIA CAVOU". A blank joins the two parts unless the bracketed text ends in a
// plain apostrophe, as in "VIA DELL'ANGELO". In Locality mode only a last bracket at the very end
// is dropped, with the blank before it: "COMINA (LA) (PORDENONE)" keeps "(LA)".
INSTANTIATE_TEST_SUITE_P(
    Tables, Address,
    testing::Values(
        AddressCase{"Locality", Loc, "ROMA", "00184", "RM", {"00184 ROMA RM"}},
        AddressCase{"LocalityInsideAComune",
                    Loc,
                    "CAMIGLIATELLO SILANO (SPEZZANO DELLA SILA)",
                    "87052",
                    "CS",
                    {"87052 CAMIGLIATELLO SILANO CS"}},
        AddressCase{"LocalityWithBracketsOfItsOwn",
                    Loc,
                    "COMINA (LA) (PORDENONE)",
                    "33170",
                    "PN",
                    {"33170 COMINA (LA) PN"}},
        AddressCase{"BracketsNotAtTheEndStay", Loc, "A (B) C", "1", "2", {"1 A (B) C 2"}},
        AddressCase{"BracketsAloneStay", Loc, "(B)", "1", "2", {"1 (B) 2"}},
        AddressCase{"ComuneNameWithHyphenStays",
                    Loc,
                    "SAN FLORIANO DEL COLLIO-\x8A"
                    "TEVERJAN",
                    "34070",
                    "GO",
                    {"34070 SAN FLORIANO DEL COLLIO-\x8A"
                     "TEVERJAN GO"}},
        AddressCase{"Street", Street, "CAVOUR (VIA)", "00184", "RM", {"VIA CAVOUR", "00184 RM"}},
        AddressCase{"ElidedArticle",
                    Street,
                    "ANGELO (VIA DELL')",
                    "00186",
                    "RM",
                    {"VIA DELL'ANGELO", "00186 RM"}},
        AddressCase{"TwoWordDesignation",
                    Street,
                    "FIORI (PIAZZA DEI)",
                    "00186",
                    "RM",
                    {"PIAZZA DEI FIORI", "00186 RM"}},
        AddressCase{"EmptyProvinceKeepsBlank", Loc, "ROMA", "00184", "", {"00184 ROMA "}},
        AddressCase{"EmptyCapKeepsBlank", Street, "CAVOUR (VIA)", "", "RM", {"VIA CAVOUR", " RM"}},
        AddressCase{"TextAfterParenthesisDropped",
                    Street,
                    "CAVOUR (VIA) BIS",
                    "1",
                    "2",
                    {"VIA CAVOUR", "1 2"}},
        AddressCase{"OnlyFirstParenthesesCount", Street, "A (B) C (D)", "1", "2", {"B A", "1 2"}},
        AddressCase{"NameIsFirstPMinusTwo", Street, "CAVOUR(VIA)", "1", "2", {"VIA CAVOU", "1 2"}},
        AddressCase{"ApostropheInsideDoesNotJoin", Street, "X (L'Y)", "1", "2", {"L'Y X", "1 2"}},
        AddressCase{"TypographicApostropheGetsBlank",
                    Street,
                    "ANGELO (VIA DELL\x92)",
                    "1",
                    "2",
                    {"VIA DELL\x92 ANGELO", "1 2"}},
        AddressCase{"DesignationAtStart", Street, "(VIA)", "1", "2", {"VIA ", "1 2"}},
        AddressCase{"NoParenthesisKeepsEntry", Street, "CAVOUR", "1", "2", {"CAVOUR", "1 2"}},
        AddressCase{"NoCloseKeepsEntry", Street, "CAVOUR (VIA", "1", "2", {"CAVOUR (VIA", "1 2"}},
        AddressCase{"CloseBeforeOpenKeepsEntry", Street, "A) B (C", "1", "2", {"A) B (C", "1 2"}},
        AddressCase{
            "EmptyParenthesesKeepEntry", Street, "CAVOUR ()", "1", "2", {"CAVOUR ()", "1 2"}},
        AddressCase{"EmptyStreetEntry", Street, "", "", "", {"", " "}}),
    CaseName{});
} // namespace
