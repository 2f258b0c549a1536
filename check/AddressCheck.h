#pragma once

// Fills in and verifies the CAP of one address from ZIPLO's tables. The comune is found by any of
// its names or a locality's inside it (ComuneIndex); a comune whose catalogue city has a street
// table is placed street by street (CityStreets); else a locality of one CAP, or a comune of one
// CAP, gives it, and a comune of several judges the row's CAP against all of them and the
// locality's. Texts are cp1252 throughout.

#include "CityStreets.h"
#include "ComuneIndex.h"
#include "StreetKinds.h"
#include "StreetWords.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

enum class Outcome {
    Ok,             // the row's CAP is right
    Completed,      // the row had no CAP and ZIPLO filled it
    Different,      // the row's CAP differs from ZIPLO's, or is none of its comune's
    ComuneCap,      // the row's CAP is one of its comune's, and no street table tells which
    StreetNeeded,   // no CAP, or a city's generic one, where the street is needed to find it
    StreetNotFound, // the same, in a city with a street table that lacks the street
    UnknownComune,  // no such comune
    Ambiguous,      // several comuni, or streets, fit and nothing chooses between them
};
inline constexpr std::size_t OutcomeCount = 8;

// "ok", "completato", "diverso", "cap del comune", "via richiesta", "via non trovata",
// "comune sconosciuto", "ambiguo".
std::string_view OutcomeText(Outcome outcome);

struct Address {
    std::string_view Comune;
    std::string_view Province;
    std::string_view Cap;
    std::string_view Street;        // "Via Cavour 12", "V. Cavour, 12", "Piazza dei Fiori"
    std::string_view Number;        // the house number when it has a column of its own
    std::string_view Locality = {}; // a locality inside the comune, in a column of its own
};

// What Check found for one row. Cap and Prov are views, not copies: into the checker's tables or
// into its scratch (a CAP as the row wrote it, tidied), which the next Check overwrites. They hold
// until the checker checks the next row; whoever keeps them longer copies them.
struct CheckResult {
    Outcome Result = Outcome::UnknownComune;
    std::string_view Cap;  // ZIPLO's CAP, empty when it has none to give
    std::string_view Prov; // the comune's province, empty when no comune was chosen
};

// What stopped a check, for a caller that tells it in its own words.
enum class CheckFailure {
    Other,
    NoComuneColumn, // the header names no comune column
    ColumnsTied,    // two columns fit one role equally
    Utf16,          // the list is UTF-16 text
    NotText,        // the list holds NUL bytes
    Empty,          // not even a header row
    NoTables,       // comuni-cap.txt is missing
    Unreadable,     // the list cannot be opened
};

class CheckError : public std::runtime_error {
public:
    explicit CheckError(const std::string& message, CheckFailure failure = CheckFailure::Other)
        : std::runtime_error(message), m_failure(failure) {}
    CheckFailure Failure() const { return m_failure; }

private:
    CheckFailure m_failure;
};

// The tables the checker reads beside the city street tables: every CAP of each comune, the
// comuni's other names, and the localities inside them with their CAPs.
inline constexpr std::string_view ComuniCapTable = "comuni-cap.txt";
inline constexpr std::string_view ComuniNamesTable = "comuni-nomi.txt";
inline constexpr std::string_view ComuniPlacesTable = "comuni-localita.txt";

// A table's bytes by its file name ("comuni-cap.txt", "roma.txt"), or nothing when there is no
// such table.
using TableSource = std::function<std::optional<std::string>(std::string_view fileName)>;

class AddressChecker {
public:
    // Loads the comuni's tables at once; throws CheckError without comuni-cap.txt. City street
    // tables are asked for when a row first needs one.
    explicit AddressChecker(TableSource tables);
    ~AddressChecker();
    AddressChecker(const AddressChecker&) = delete;
    AddressChecker& operator=(const AddressChecker&) = delete;

    CheckResult Check(const Address& address);

private:
    struct CityState {
        bool Loaded = false;
        CityStreets Streets;
    };
    CityStreets& Streets(int city);
    // The comune a row's name, province and CAP choose, from the last few chosen when they hold
    // it: lists are often grouped by comune, and a name's key and look-up cost far more.
    ComuneIndex::Choice ChooseComune(std::string_view name, std::string_view province,
                                     std::string_view cap);
    // Mends a row called diverso whose CAP is that of a locality inside its comune: ok where the
    // row names that locality, else cap del comune, with the comune's own CAP kept.
    void JudgeLocalityCap(const ComuneIndex::Comune& comune, std::string_view given,
                          const Address& address, CheckResult& result);

    TableSource m_tables;
    ComuneIndex m_comuni;
    StreetKinds m_kinds;
    std::vector<CityState> m_cities;
    struct Chosen {
        // Kept only as long as these hold them, so that keeping one copies a few bytes.
        char Name[40];
        char Province[8];
        char Cap[8];
        std::uint8_t NameLength, ProvinceLength, CapLength;
        ComuneIndex::Choice Choice;
    };
    static constexpr std::size_t ChosenKept = 4;
    std::array<Chosen, ChosenKept> m_chosen;
    std::size_t m_chosenCount = 0;
    std::size_t m_chosenNext = 0; // the one replaced next
    std::size_t m_chosenLast = 0; // the one chosen last
    // Scratch, kept between rows so that a row allocates nothing.
    std::string m_key;
    std::string m_placeKey;
    std::string m_given;
    StreetWords m_words;
    std::vector<std::size_t> m_cuts;
};
