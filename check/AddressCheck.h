#pragma once

// Fills in and verifies the CAP of one address from ZIPLO's tables. The comune is looked up in
// the locality table by a key that ignores case, accents, apostrophes, hyphens and blanks; a
// comune whose catalogue city has a street table is placed street by street, by the street's
// name and kind and, where a street spans several CAPs, by the house-number runs in the notes.
// Texts are cp1252 throughout.

#include "tables/RowStore.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

enum class Outcome {
    Ok,             // the row's CAP is right
    Completed,      // the row had no CAP and ZIPLO filled it
    Different,      // the row's CAP differs from ZIPLO's
    StreetNeeded,   // a comune with several CAPs and no street, or a street not placed
    StreetNotFound, // a city with a street table, but the street is not in it
    UnknownComune,  // no such comune
    Ambiguous,      // several comuni of that name and no province to choose between them
};
inline constexpr std::size_t OutcomeCount = 7;

// "ok", "completato", "diverso", "via richiesta", "via non trovata", "comune sconosciuto",
// "ambiguo".
std::string_view OutcomeText(Outcome outcome);

struct Address {
    std::string_view Comune;
    std::string_view Province;
    std::string_view Cap;
    std::string_view Street; // "Via Cavour 12", "V. Cavour, 12", "Piazza dei Fiori"
    std::string_view Number; // the house number when it has a column of its own
};

struct CheckResult {
    Outcome Result = Outcome::UnknownComune;
    std::string_view Cap;  // ZIPLO's CAP, empty when it has none to give
    std::string_view Prov; // the comune's province, empty when no comune was chosen
};

class CheckError : public std::runtime_error {
public:
    explicit CheckError(const std::string& message) : std::runtime_error(message) {}
};

// A table's bytes by its catalogue file name ("localita.txt", "roma.txt"), or nothing when
// there is no such table.
using TableSource = std::function<std::optional<std::string>(std::string_view fileName)>;

// The comparison key of a name: its letters and digits in plain upper case, everything else
// dropped ("Sant'Angelo  Lodigiano" and "SANT ANGELO LODIGIANO" give SANTANGELOLODIGIANO,
// "Forlì" gives FORLI).
std::string NameKey(std::string_view name);

// The house-number runs of a street table's note, as the importer writes them for a street
// spread over several CAPs: "disp. 1-35, 41; pari 2-40". A list that the importer cut short
// ends in "...".
struct HouseNumberRuns {
    std::vector<std::pair<int, int>> Odd;
    std::vector<std::pair<int, int>> Even;
    bool OddCut = false;
    bool EvenCut = false;

    bool Empty() const { return Odd.empty() && Even.empty(); }
    bool Contains(int number) const;
};
HouseNumberRuns ParseHouseNumberRuns(std::string_view note);

// The number a house-number text starts with ("12", "12/A", "n. 12 bis" give 12), or none.
std::optional<int> LeadingHouseNumber(std::string_view text);

// A street text read as the kind of street (its designation without article), the name's key
// and the house number.
struct StreetText {
    std::string Kind; // plain upper words, "VIA", "PIAZZA", "VIA PRIVATA"; empty when none
    std::string Key;  // NameKey of the name without kind and article
    std::optional<int> Number;
};

class AddressChecker {
public:
    // Loads the locality table ("localita.txt") at once; throws CheckError without it. City
    // street tables are asked for when a row first needs one.
    explicit AddressChecker(TableSource tables);
    ~AddressChecker();
    AddressChecker(const AddressChecker&) = delete;
    AddressChecker& operator=(const AddressChecker&) = delete;

    CheckResult Check(const Address& address);

    // The readings of a street text that the checker tries in turn, longest name first
    // (so that "Galleria 2 Agosto 1980" keeps its year and "Via Roma 12" gives 12).
    std::vector<StreetText> ReadStreet(std::string_view street) const;

private:
    struct Comune {
        std::string_view Prov;
        std::vector<std::string_view> Caps;
        int City = -1; // index into m_cities when its catalogue city has street lists
    };
    struct StreetRow {
        std::string_view Cap;
        std::string_view Note;
        std::string Kind;
    };
    struct City {
        std::vector<std::string_view> Files;
        bool Loaded = false;
        std::vector<std::unique_ptr<RowStore>> Stores;
        std::vector<StreetRow> Rows;
        std::unordered_map<std::string, std::vector<std::uint32_t>> ByName;
        std::unordered_map<std::string, std::vector<std::uint32_t>> ByTail;
    };
    enum class Placement { Placed, NotPlaced, NotFound };

    City& CityStreets(int city);
    Placement PlaceStreet(City& city, std::string_view street, std::string_view number,
                          std::string_view& cap);
    bool IsKind(std::string_view kind) const;

    TableSource m_tables;
    RowStore m_localita;
    std::vector<Comune> m_comuni;
    std::unordered_map<std::string, std::vector<std::uint32_t>> m_byName;
    std::vector<City> m_cities;
    std::unordered_map<std::string, int> m_kinds; // known kinds of street, plain upper
    std::string m_key;                            // scratch
    std::string m_prov;                           // scratch
    std::vector<std::uint32_t> m_found;           // scratch
};
