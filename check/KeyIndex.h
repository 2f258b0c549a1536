#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Keys of a table to the rows that carry them, made once and then only looked up, once per
// address. The keys lie in one buffer and the rows in one array; the slots are one
// open-addressed array of small entries, so that a lookup reads a slot and, only where the
// hash matches, a key.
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
        std::uint32_t KeyOffset = 0;
        std::uint32_t KeyLength = 0;
        std::uint32_t ValueOffset = 0;
        std::uint32_t ValueCount = 0; // 0: an empty slot
    };
    static std::uint32_t HashOf(std::string_view key);

    std::unordered_map<std::string, std::vector<std::uint32_t>> m_making;
    std::vector<Slot> m_slots;
    std::string m_keys;
    std::vector<std::uint32_t> m_values;
    std::size_t m_mask = 0;
};
