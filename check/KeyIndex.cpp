#include "KeyIndex.h"

#include <cstring>

std::uint32_t KeyIndex::HashOf(std::string_view key) {
    // Eight bytes at a time: keys are names of a few dozen letters, hashed once per address.
    constexpr std::uint64_t Multiplier = 0x9E3779B97F4A7C15ULL;
    std::uint64_t h = key.size() * Multiplier;
    std::size_t i = 0;
    for (; i + 8 <= key.size(); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, key.data() + i, 8);
        h = (h ^ word) * Multiplier;
        h ^= h >> 29;
    }
    if (i < key.size()) {
        std::uint64_t word = 0;
        std::memcpy(&word, key.data() + i, key.size() - i);
        h = (h ^ word) * Multiplier;
    }
    h ^= h >> 32;
    h *= 0xD6E8FEB86659FD93ULL;
    h ^= h >> 32;
    return static_cast<std::uint32_t>(h);
}

void KeyIndex::Add(std::string_view key, std::uint32_t value) {
    m_making[std::string(key)].push_back(value);
}

void KeyIndex::Finish() {
    std::size_t size = 16;
    while (size < m_making.size() * 2) {
        size *= 2;
    }
    m_slots.assign(size, Slot{});
    m_mask = size - 1;
    m_records.clear();
    for (const auto& [key, values] : m_making) {
        const std::uint32_t hash = HashOf(key);
        std::size_t i = hash & m_mask;
        while (m_slots[i].Record != 0) {
            i = (i + 1) & m_mask;
        }
        m_slots[i] = {hash, static_cast<std::uint32_t>(m_records.size() + 1)};
        m_records.push_back(static_cast<std::uint32_t>(key.size()));
        m_records.push_back(static_cast<std::uint32_t>(values.size()));
        m_records.insert(m_records.end(), values.begin(), values.end());
        const std::size_t at = m_records.size();
        m_records.resize(at + (key.size() + 3) / 4);
        std::memcpy(m_records.data() + at, key.data(), key.size());
    }
    m_making = {};
}

std::span<const std::uint32_t> KeyIndex::Find(std::string_view key) const {
    if (m_slots.empty()) {
        return {};
    }
    const std::uint32_t hash = HashOf(key);
    for (std::size_t i = hash & m_mask;; i = (i + 1) & m_mask) {
        const Slot& slot = m_slots[i];
        if (slot.Record == 0) {
            return {};
        }
        if (slot.Hash != hash) {
            continue;
        }
        const std::uint32_t* record = m_records.data() + slot.Record - 1;
        const std::uint32_t count = record[1];
        if (record[0] == key.size() &&
            std::memcmp(record + 2 + count, key.data(), key.size()) == 0) {
            return {record + 2, count};
        }
    }
}
