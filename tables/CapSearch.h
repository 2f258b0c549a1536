#pragma once

// A CAP typed into the search box. A name never begins with a digit in "Tutti i CAP", and rarely
// in a street list ("8 OTTOBRE 2001 (VIA)"), so a text of digits that no name begins with is
// taken for the beginning of a CAP.

#include "RowStore.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// Every CAP of the places a list names. A row of "Tutti i CAP" shows one CAP (ROMA shows its
// generic 00100); the table of every comune's CAPs (comuni-cap.txt: name TAB the CAPs separated
// by blanks TAB province TAB code) has them all (ROMA's 00118 to 00199).
class PlaceCaps {
public:
    // Ties each row of the list to the table's row of the same name and province. Made again
    // whenever the list is loaded.
    void Load(const RowStore& list, RowStore table);
    void Clear();
    bool Empty() const { return m_placeOf.empty(); }
    // The CAPs of the place of the list's row, separated by blanks; empty when the table does
    // not have it.
    std::string_view CapsOf(std::size_t row) const;
    // Whether the list's row is a place of the table (a comune), not a locality inside one.
    bool Known(std::size_t row) const { return row < m_placeOf.size() && m_placeOf[row] != 0; }

private:
    RowStore m_table;
    std::vector<std::uint32_t> m_placeOf; // per row of the list: its place's row + 1, 0 for none
};

// Whether a search text can be the beginning of a CAP: digits only.
bool IsCapText(std::string_view text);

// The first row with a CAP that begins with digits (its first 255 characters), in list order: a
// row of a known place whose own CAP does, else a row whose place has such a CAP among all of
// its, else any row whose own CAP does (a locality's); none for a text that is not digits.
std::optional<std::size_t> FindRowByCap(const RowStore& rows, std::string_view digits,
                                        const PlaceCaps& places);

// What the search box finds: the first row that begins with text (FindRowByPrefix); when none
// does and text is digits, the first row with such a CAP (FindRowByCap).
std::optional<std::size_t> FindRowByNameOrCap(const RowStore& rows, std::string_view text,
                                              const PlaceCaps& places);
