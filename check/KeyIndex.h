#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Keys of a table to the rows that carry them, made once and then only looked up, once per
// address. A lookup reads one 8-byte slot (a hash and where its record lies) and one record,
// which holds the key and its values side by side: two places in memory, so that an address
// list in random order waits for memory twice per key at most.
class KeyIndex {
public:
    // Adds while the index is being made.
    void Add(std::string_view key, std::uint32_t value);
    // Ends the making; Find answers from then on.
    void Finish();

    // The values added under key, in the order added; empty for a key never added.
    std::span<const std::uint32_t> Find(std::string_view key) const;

private:
    struct Slot {
        std::uint32_t Hash = 0;
        std::uint32_t Record = 0; // word offset of the record + 1; 0 for an empty slot
    };
    static std::uint32_t HashOf(std::string_view key);

    std::unordered_map<std::string, std::vector<std::uint32_t>> m_making;
    std::vector<Slot> m_slots;
    // Records of 32-bit words: the key's length, the number of values, the values, then the
    // key's bytes padded to whole words.
    std::vector<std::uint32_t> m_records;
    std::size_t m_mask = 0;
};
