#pragma once

// The kinds of street (designations) the checker knows, each by a number: those a street table
// writes, and any other a table's rows bring. An address's first words are matched against
// them by their name keys ("VIA PRIVATA" before "VIA").

#include "KeyIndex.h"
#include "StreetWords.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class StreetKinds {
public:
    StreetKinds();

    // The number of the kind made of the first count words, made when first seen; 0 for none.
    std::uint16_t Add(const StreetWords& words, std::size_t count);
    // How many leading words of the text name a kind, when a name follows them, and its number.
    std::pair<std::size_t, std::uint16_t> Of(const StreetWords& words) const;
    // Whether two kinds are near, one's name beginning with the other's: an address may write
    // one for the other (VIA for VIALE, PIAZZA for PIAZZALE, VIA for VIA PRIVATA).
    bool Near(std::uint16_t a, std::uint16_t b) const;

private:
    // Known kinds by the key of their first word: whether that word alone is one, and the keys of
    // the longer ones it begins ("VIAPRIVATA") with their number of words.
    struct LongerKind {
        std::string Key;
        std::size_t Words;
        std::uint16_t Kind;
    };
    struct KindStart {
        std::uint16_t Single = 0;
        std::vector<LongerKind> Longer;
    };
    ViewKeyMap<KindStart> m_kinds;
    ViewKeyMap<std::uint16_t> m_numbers;
    std::vector<std::string> m_keys; // each kind's key, by its number less one
};
