#pragma once

// Fills in and verifies the CAP of one address from ZIPLO's tables. The comune is looked up in
// the locality table by a key that ignores case, accents, apostrophes, hyphens and blanks; a
// comune whose catalogue city has a street table is placed street by street, by the street's
// name and kind and, where a street spans several CAPs, by the house-number runs in the notes.
// Texts are cp1252 throughout.

#include "KeyIndex.h"

#include "tables/RowStore.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <span>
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

// The words of a name or street text in plain upper case, each with its key (letters and
// digits only). The keys lie one after another in one string, so that the key of a run of
// words is a view, and reading a text again reuses the memory.
class StreetWords {
public:
    void Read(std::string_view text);

    std::size_t Count() const { return m_words.size(); }
    std::string_view Word(std::size_t i) const;
    std::string_view Keys(std::size_t from, std::size_t to) const;
    bool AfterComma(std::size_t i) const { return m_words[i].AfterComma; }

private:
    struct Span {
        std::uint32_t WordBegin, WordEnd, KeyBegin, KeyEnd;
        bool AfterComma;
    };
    std::string m_text;
    std::string m_keys;
    std::vector<Span> m_words;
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

private:
    // What a lookup reads is held in the entry itself (short texts inside it, 16 bytes that
    // never straddle a cache line), so that a random row touches few cache lines.
    struct alignas(16) Comune {
        // The province, then the generic code of a catalogue city or else the first CAP: here
        // when both fit, else in m_comuneTexts at the offset held here.
        char Texts[8] = {};
        std::uint8_t ProvLength = 0;
        std::uint8_t CapLength = 0;
        std::uint16_t CapCount = 0;
        std::int32_t City = -1; // index into m_cities when its catalogue city has street lists
    };
    const char* TextsOf(const Comune& c) const {
        if (c.ProvLength + c.CapLength <= sizeof c.Texts) {
            return c.Texts;
        }
        std::uint32_t offset = 0;
        std::memcpy(&offset, c.Texts, sizeof offset);
        return m_comuneTexts.data() + offset;
    }
    std::string_view ProvOf(const Comune& c) const { return {TextsOf(c), c.ProvLength}; }
    std::string_view CapOf(const Comune& c) const {
        return {TextsOf(c) + c.ProvLength, c.CapLength};
    }
    // Both texts cut to 255 bytes.
    void SetTexts(Comune& c, std::string_view prov, std::string_view cap);
    // Maps with string keys that a view can look up.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const {
            return std::hash<std::string_view>{}(key);
        }
    };
    template <class T> using KeyMap = std::unordered_map<std::string, T, KeyHash, std::equal_to<>>;
    struct Row {
        std::uint32_t Cap = 0;  // its CAP by number
        std::uint32_t Runs = 0; // where its house-number runs lie in RunList + 1; 0 for none
        std::uint16_t Kind = 0; // its kind by number, 0 for none
        bool OddCut = false;
        bool EvenCut = false;
    };
    struct City {
        std::vector<std::string_view> Files;
        bool Loaded = false;
        std::vector<std::unique_ptr<RowStore>> Stores;
        // Per row, what deciding between a name's rows reads, in one place; and in one list the
        // house-number runs of every row that has some, read only for a street over several
        // CAPs: the counts of odd and even runs, then the odd runs, then the even ones.
        std::vector<Row> Rows;
        std::vector<std::pair<int, int>> RunList;
        std::vector<std::string> Caps; // each CAP once
        KeyIndex ByName;
        KeyIndex ByTail; // made when first needed
        bool TailsMade = false;
        std::vector<std::string_view> Names; // each row's name, for the tails
    };
    enum class Placement { Placed, NotPlaced, NotFound };

    City& CityStreets(int city);
    // Indexes the rows by their names less the first words ("MAZZINI" for GIUSEPPE MAZZINI).
    static void MakeTails(City& city);
    Placement PlaceStreet(City& city, std::string_view street, std::string_view number,
                          std::string_view& cap);
    // The kind's number, made when first seen.
    std::uint16_t AddKind(const StreetWords& words, std::size_t count);
    // How many leading words of the text name a kind, when a name follows them, and its number.
    std::pair<std::size_t, std::uint16_t> KindOf(const StreetWords& words) const;
    // Which CAP of the rows found under a name holds the address: false when none is of the
    // kind; else cap is the CAP, or empty when the rows cannot tell.
    bool Decide(const City& city, std::span<const std::uint32_t> rows, std::uint16_t kind,
                std::optional<int> number, std::string_view& cap) const;

    TableSource m_tables;
    RowStore m_localita;
    std::vector<Comune> m_comuni;
    std::string m_comuneTexts;
    KeyIndex m_byName;
    std::vector<City> m_cities;
    // Known kinds of street by the key of their first word: whether that word alone is one, and
    // the keys of the longer ones it begins ("VIAPRIVATA") with their number of words.
    struct LongerKind {
        std::string Key;
        std::size_t Words;
        std::uint16_t Kind;
    };
    struct KindStart {
        std::uint16_t Single = 0;
        std::vector<LongerKind> Longer;
    };
    KeyMap<KindStart> m_kinds;
    KeyMap<std::uint16_t> m_kindNumbers;
    // Scratch, kept between rows so that a row allocates nothing.
    std::string m_key;
    std::string m_prov;
    StreetWords m_words;
    std::vector<std::size_t> m_cuts;
};
