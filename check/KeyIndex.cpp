#include "KeyIndex.h"

#include <cstring>

std::uint32_t KeyIndex::HashOf(std::string_view key) {
    // FNV-1a, then mixed so that the low bits that pick a slot depend on every byte.
    std::uint32_t h = 2166136261u;
    for (const char c : key) {
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    return h;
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
