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
    enum class Placement { Placed, NotPlaced, NotFound };

    // Indexes the rows of the city's tables; kinds learns the ones they bring.
    void Load(std::vector<std::string> tables, StreetKinds& kinds);
    bool Empty() const { return m_stores.empty(); }

    // Places a street text ("Via Cavour 12", "V. Cavour, 12") with its house number when it has
    // a column of its own: Placed with cap, NotPlaced when the street is found but its CAP cannot
    // be told, NotFound. words and cuts are scratch kept by the caller.
    Placement Place(std::string_view street, std::string_view number, const StreetKinds& kinds,
                    StreetWords& words, std::vector<std::size_t>& cuts, std::string_view& cap);

private:
    struct Row {
        std::uint32_t Cap = 0;  // its CAP by number
        std::uint32_t Runs = 0; // where its house-number runs lie in RunList + 1; 0 for none
        std::uint16_t Kind = 0; // its kind by number, 0 for none
        bool OddCut = false;
        bool EvenCut = false;
    };

    // Indexes the rows by their names less the first words ("MAZZINI" for GIUSEPPE MAZZINI).
    void MakeTails();
    // Which CAP of the rows found under a name holds the address: false when none is of the
    // kind; else cap is the CAP, or empty when the rows cannot tell.
    bool Decide(std::span<const std::uint32_t> rows, std::uint16_t kind, std::optional<int> number,
                std::string_view& cap) const;

    std::vector<std::unique_ptr<RowStore>> m_stores;
    // Per row, what deciding between a name's rows reads, in one place; and in one list the
    // house-number runs of every row that has some, read only for a street over several CAPs:
    // the counts of odd and even runs, then the odd runs, then the even ones.
    std::vector<Row> m_rows;
    std::vector<std::pair<int, int>> m_runList;
    std::vector<std::string> m_caps; // each CAP once
    KeyIndex m_byName;
    KeyIndex m_byTail; // made when first needed
    bool m_tailsMade = false;
    std::vector<std::string_view> m_names; // each row's name, for the tails
};
