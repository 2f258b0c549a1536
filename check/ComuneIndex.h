#pragma once

// The comuni of the locality table, found by the name key of their name, of a catalogue city's
// other names or of a common short form. A comune that is a catalogue city knows which one and
// its generic code (ROMA 00100); any other knows its CAP, or how many it has.

#include "KeyIndex.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class ComuneIndex {
public:
    // What a lookup reads is held in the entry itself (short texts inside it, 16 bytes that
    // never straddle a cache line), so that a random row touches few cache lines.
    struct alignas(16) Comune {
        // The province, then the generic code of a catalogue city or else the first CAP: here
        // when both fit, else in the index's texts at the offset held here.
        char Texts[8] = {};
        std::uint8_t ProvLength = 0;
        std::uint8_t CapLength = 0;
        std::uint16_t CapCount = 0;
        std::int32_t City = -1; // its number among the cities with street tables, or -1
    };

    // Reads the locality table ("localita.txt"'s bytes).
    explicit ComuneIndex(std::string_view localita);

    // The comuni a name key stands for.
    std::span<const std::uint32_t> Find(std::string_view key) const { return m_byName.Find(key); }
    const Comune& At(std::uint32_t index) const { return m_comuni[index]; }

    std::string_view ProvOf(const Comune& c) const { return {TextsOf(c), c.ProvLength}; }
    std::string_view CapOf(const Comune& c) const {
        return {TextsOf(c) + c.ProvLength, c.CapLength};
    }

    // The table files of each city, by its number.
    const std::vector<std::vector<std::string_view>>& CityFiles() const { return m_cityFiles; }

private:
    const char* TextsOf(const Comune& c) const {
        if (c.ProvLength + c.CapLength <= sizeof c.Texts) {
            return c.Texts;
        }
        std::uint32_t offset = 0;
        std::memcpy(&offset, c.Texts, sizeof offset);
        return m_texts.data() + offset;
    }
    // Both texts cut to 255 bytes.
    void SetTexts(Comune& c, std::string_view prov, std::string_view cap);

    std::vector<Comune> m_comuni;
    std::string m_texts;
    KeyIndex m_byName;
    std::vector<std::vector<std::string_view>> m_cityFiles;
};
