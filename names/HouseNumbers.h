#pragma once

// House numbers as addresses write them ("12", "12/A", "n. 12 bis", "N°12") and the runs of
// house numbers a street table's note gives for a street spread over several CAPs:
// "disp. 1-35, 41; pari 2-40". The importer writes the runs and the checker reads them, both
// through here.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Words that say a house number follows ("N.", "NR", "N°", "CIV."), in upper case.
bool IsNumberMark(std::string_view word);

// Whether a word says that the address has no house number: "SNC", "S.N.C.", "snc" (senza
// numero civico).
bool IsNoHouseNumber(std::string_view word);

// A street text without the "SNC" that ends it ("VIA DEL PRATELLO SNC", "Via Roma, n. snc"),
// and without the number mark before it.
std::string_view WithoutNoHouseNumber(std::string_view street);

// The number a house-number text starts with, after a mark if there is one ("12", "12/A",
// "n. 12 bis" give 12); none for a text without such digits, for 0 and for absurdly long numbers.
std::optional<int> LeadingHouseNumber(std::string_view text);

// The house numbers a field that holds only house numbers gives (OpenStreetMap's
// addr:housenumber), read strictly: a number alone or with its letter or Latin word ("12",
// "12A", "12/B", "12 bis"), a range of two ("10-14" gives both ends), several apart by ";"
// ("10;12"). Nothing for any other text ("snc", "12/1", "10,12", "km 3"): a number that cannot
// be read as such is not guessed at.
std::optional<std::vector<int>> ListedHouseNumbers(std::string_view text);

struct HouseNumberRuns {
    std::vector<std::pair<int, int>> Odd;
    std::vector<std::pair<int, int>> Even;
    bool OddCut = false; // the list was cut short: numbers beyond its last run may be there too
    bool EvenCut = false;

    bool Empty() const { return Odd.empty() && Even.empty(); }
    bool Contains(int number) const;
};

// The note for one CAP of a street spread over several: the odd and even house-number runs
// it covers, given all of the street's house numbers with their CAPs. A run ends where a
// number of the same parity belongs to another CAP; a list of many runs is cut short with "...".
std::string FormatHouseNumberRuns(const std::vector<std::pair<int, std::string>>& numbers,
                                  std::string_view cap);

// The runs of such a note; none for a note that holds none (a district's name).
HouseNumberRuns ParseHouseNumberRuns(std::string_view note);
