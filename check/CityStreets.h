#pragma once

// The streets of one catalogue city, from its street tables (the user's own or the bundled
// ones), indexed by the name keys of their names, and the placing of an address among them: by
// the street's name and kind and, where a street spans several CAPs, by the house-number runs in
// the table's notes.

#include "KeyIndex.h"
#include "StreetKinds.h"
#include "StreetWords.h"

#include "tables/RowStore.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CityStreets {
public:
    enum class Placement { Placed, NotPlaced, NotFound, Ambiguous };

    // Indexes the rows of the city's tables; kinds learns the ones they bring.
    void Load(std::vector<std::string> tables, StreetKinds& kinds);
    bool Empty() const { return m_stores.empty(); }

    // Places a street text ("Via Cavour 12", "V. Cavour, 12", "Via Cavour12") with its house
    // number when it has a column of its own: Placed with cap, NotPlaced when the street is found
    // but its CAP cannot be told, Ambiguous when several streets fit and their CAPs differ,
    // NotFound. A street is found, of the address's kind and then of a kind near it (VIALE for
    // VIA), by its name as the table writes it, or without the first names the address leaves out
    // (MAZZINI for GIUSEPPE MAZZINI), or word by word in any order with every word whole (the table
    // writes the surname first); failing that, word by word where the table's register shows a word
    // cut short (ending in a dot, an initial, the last word of a name that fills its field) and
    // another is whole; last, by its surname alone where the address adds first names or
    // initials the table has not (GIUSEPPE VERDI, G.D. CASSINI). The last two only where one
    // street fits. words and cuts are scratch kept by the caller.
    Placement Place(std::string_view street, std::string_view number, const StreetKinds& kinds,
                    StreetWords& words, std::vector<std::size_t>& cuts, std::string_view& cap);

private:
    // Places the text as it is written.
    Placement PlaceWords(std::string_view street, std::string_view number, const StreetKinds& kinds,
                         StreetWords& words, std::vector<std::size_t>& cuts, std::string_view& cap);

    // 16 bytes: every row a search finds is read here, and a city has tens of thousands.
    struct Row {
        std::uint32_t Cap = 0;    // its CAP by number
        std::uint32_t Runs = 0;   // where its house-number runs lie in RunList + 1; 0 for none
        std::uint32_t Street = 0; // its street by number: rows of one name and kind
        std::uint16_t Kind = 0;   // its kind by number, 0 for none
        bool OddCut : 1 = false;
        bool EvenCut : 1 = false;
        bool Article : 1 = false; // its name begins with an article, in its kind (VIA DELLA) or not
        bool Full : 1 = false;    // its name fills the register's field: its last word may be cut
    };
    // The kind a search wants: the address's, or one near it too (VIALE for VIA).
    struct KindWanted {
        std::uint16_t Kind = 0;
        const StreetKinds* Near = nullptr; // near kinds fit too, when set
        bool Fits(std::uint16_t row) const {
            return Kind == 0 || row == 0 || row == Kind ||
                   (Near != nullptr && Near->Near(row, Kind));
        }
    };
    // What a search found: the rows that fit, and how they were found.
    enum class Found { Nothing, Placed, NotPlaced, Ambiguous };
    static Placement Answer(Found found);

    // An address's street as read for the searches: its words, its kind and where its name
    // begins after the kind and an article, and the places (cuts) where the name may end and
    // the house number begin, with the number at each in m_cutNumbers.
    struct Address {
        StreetWords& Words;
        std::vector<std::size_t>& Cuts;
        std::size_t KindLength = 0;
        std::uint16_t Kind = 0;
        std::size_t NameStart = 0;
        bool WordFitsReady = false; // m_wordFits made for these cuts
    };
    // False for a text without words.
    bool ReadAddress(std::string_view street, std::string_view number, const StreetKinds& kinds,
                     Address& a);
    // The searches, in the order PlaceWords tries them; none where nothing fits.
    std::optional<Placement> ByName(Address& a, KindWanted wanted, std::string_view& cap);
    std::optional<Placement> ByWords(Address& a, KindWanted wanted, bool partToo,
                                     std::string_view& cap);
    std::optional<Placement> BySurname(Address& a, KindWanted wanted, std::string_view& cap);

    // The rows whose names end in the key's words.
    std::span<const std::uint32_t> Tails(std::string_view key);
    // The rows named so and the ones whose names end so, in scratch kept until the next call.
    std::span<const std::uint32_t> NamedAndTails(std::span<const std::uint32_t> named,
                                                 std::string_view key);
    // The rows with a word of the name beginning with these three letters.
    std::span<const std::uint32_t> WordStarts(std::string_view start);
    void MakeTails();
    // Which CAP of the rows found holds the address, the rows of each street apart: Nothing when
    // none is of the kind. initials, when not empty, are the first letters of the first names
    // the address gave, which a row's name must have before its rows found.
    Found Resolve(std::span<const std::uint32_t> rows, KindWanted kind, std::optional<int> number,
                  std::string_view initials, std::string_view& cap);
    // Which CAP of one street's rows holds the number: a CAP, or none when they cannot tell.
    std::optional<std::uint32_t> DecideStreet(std::span<const std::uint32_t> rows,
                                              std::optional<int> number) const;
    // Whether the name of a row begins with first names of these initials.
    bool HasInitials(std::uint32_t row, std::string_view initials);

    std::vector<std::unique_ptr<RowStore>> m_stores;
    // Per row, what deciding between a name's rows reads, in one place; and in one list the
    // house-number runs of every row that has some, read only for a street over several CAPs:
    // the counts of odd and even runs, then the odd runs, then the even ones.
    std::vector<Row> m_rows;
    std::vector<std::pair<int, int>> m_runList;
    std::vector<std::string> m_caps; // each CAP once
    KeyIndex m_byName;
    KeyIndex m_byTail; // by their names less the first words, made when first needed
    bool m_tailsMade = false;
    KeyIndex m_byWordStart; // by each word's first three letters, made when first needed
    bool m_wordStartsMade = false;
    std::vector<std::string_view> m_names; // each row's name, for the tails and initials
    // Scratch for Place and Resolve.
    std::vector<std::optional<int>> m_cutNumbers;
    std::vector<std::uint32_t> m_candidates;
    std::vector<std::uint32_t> m_fit;
    std::vector<std::uint32_t> m_own;
    StreetWords m_rowWords;
    std::vector<std::uint32_t> m_streets;
    std::string m_spaced;
    std::vector<std::string> m_addressWords;
    std::vector<std::string> m_tableWords;
    std::vector<bool> m_tableCuts;
    // For each cut of the address, the rows whose names fit its words, and whether whole.
    std::vector<std::vector<std::pair<std::uint32_t, bool>>> m_wordFits;
    std::vector<bool> m_wordFitsMade;
};
