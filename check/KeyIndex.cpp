/*
 * Maps text keys to lists of numbers with a hash table that is built once and then only read. Add
 * gathers the pairs; Finish, called once after the last Add, sorts them so that equal keys meet,
 * picks one of two table layouts and has Lay write the records and place each key. Find probes
 * from the hash's home position, entry by entry, until it meets the key or an empty entry. The
 * spans it returns point into the index's own memory.
 */
#include "KeyIndex.h"

#include <algorithm>
#include <cstring>

std::uint32_t KeyIndex::HashOf(std::string_view key) {
    // Eight bytes at a time: keys are names of a few dozen letters, hashed once per address.
    constexpr std::uint64_t Multiplier = 0x9E3779B97F4A7C15ULL;
    // The length goes in first, since the last bytes are padded with zeros: "ab" and "ab" with a
    // zero byte after it would otherwise hash alike.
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
    // Multiplying carries bits upwards only, while the tables take their position from the low
    // bits, so the high half is folded down.
    h ^= h >> 32;
    h *= 0xD6E8FEB86659FD93ULL;
    h ^= h >> 32;
    return static_cast<std::uint32_t>(h);
}

void KeyIndex::Add(std::string_view key, std::uint32_t value) {
    // An offset rather than a view, because m_addedKeys may reallocate as it grows.
    m_added.push_back({HashOf(key), static_cast<std::uint32_t>(m_addedKeys.size()),
                       static_cast<std::uint32_t>(key.size()), value});
    m_addedKeys += key;
}

namespace {
std::string_view KeyOf(const std::string& keys, std::uint32_t offset, std::uint32_t length) {
    return std::string_view(keys).substr(offset, length);
}
} // namespace

// Needs m_added sorted, as one run of equal keys makes one entry. inside is how many bytes of a
// key the table entry itself holds, 0 for slots; m_mask is set before the first call of place,
// which sizes its table by it.
template <class Place> void KeyIndex::Lay(std::size_t room, std::size_t inside, Place place) {
    // A power of two lets the mask stand for the remainder. The size stays above the number of
    // keys, so a probe meets an empty entry and ends: 700 keys give 2048 buckets (room 1400) or
    // 1024 slots (room 933).
    std::size_t size = 16;
    while (size < room) {
        size *= 2;
    }
    m_mask = size - 1;
    m_records.clear();
    for (std::size_t first = 0; first < m_added.size();) {
        const Added& a = m_added[first];
        const std::string_view key = KeyOf(m_addedKeys, a.KeyOffset, a.KeyLength);
        std::size_t last = first + 1;
        while (last < m_added.size() && m_added[last].Hash == a.Hash &&
               KeyOf(m_addedKeys, m_added[last].KeyOffset, m_added[last].KeyLength) == key) {
            ++last;
        }
        const std::size_t count = last - first;
        std::uint32_t record = 0;
        // Without a record, the bucket alone holds the whole key and its single value.
        if (count > 1 || key.size() > inside || inside == 0) {
            constexpr std::size_t LineWords = LineBytes / 4;
            // Key length, value count, the values, then the key bytes not held inside, rounded up
            // to whole words: two values and 10 bytes left over take 2 + 2 + 3 = 7.
            const std::size_t words =
                2 + count + (key.size() - std::min(key.size(), inside) + 3) / 4;
            const std::size_t used = m_records.size() % LineWords;
            // A record short enough for one line's worth of words moves to the next boundary
            // rather than cross it; a longer one starts where it falls.
            if (words <= LineWords && used + words > LineWords) {
                m_records.resize(m_records.size() + LineWords - used);
            }
            // The position plus one, so that 0 can mean no record; the lookups take the one off
            // again.
            record = static_cast<std::uint32_t>(m_records.size() + 1);
            m_records.push_back(static_cast<std::uint32_t>(key.size()));
            m_records.push_back(static_cast<std::uint32_t>(count));
            for (std::size_t v = first; v < last; ++v) {
                m_records.push_back(m_added[v].Value);
            }
            const std::size_t rest = key.size() - std::min(key.size(), inside);
            const std::size_t at = m_records.size();
            m_records.resize(at + (rest + 3) / 4);
            std::memcpy(m_records.data() + at, key.data() + (key.size() - rest), rest);
        }
        place(key, a.Hash, a.Value, count, record);
        first = last;
    }
}

void KeyIndex::Finish() {
    // Equal keys side by side, their values in the order added.
    std::stable_sort(m_added.begin(), m_added.end(), [this](const Added& a, const Added& b) {
        if (a.Hash != b.Hash) {
            return a.Hash < b.Hash;
        }
        // Different keys may share a hash; without the text compared they could interleave, and
        // one key would be laid as several entries.
        return KeyOf(m_addedKeys, a.KeyOffset, a.KeyLength) <
               KeyOf(m_addedKeys, b.KeyOffset, b.KeyLength);
    });
    std::size_t keys = 0;
    std::size_t fit = 0;
    for (std::size_t i = 0; i < m_added.size(); ++i) {
        const Added& a = m_added[i];
        if (i == 0 || a.Hash != m_added[i - 1].Hash ||
            KeyOf(m_addedKeys, a.KeyOffset, a.KeyLength) !=
                KeyOf(m_addedKeys, m_added[i - 1].KeyOffset, m_added[i - 1].KeyLength)) {
            ++keys;
            fit += a.KeyLength <= Bucket::KeyBytes;
        }
    }
    // Buckets are chosen when at least nine keys in ten fit inside: 90 of 100 do, 89 do not. With
    // no keys the test holds too, but nothing is placed and both tables stay empty.
    if (fit * 10 >= keys * 9) {
        Lay(keys * 2, Bucket::KeyBytes,
            [this](std::string_view key, std::uint32_t hash, std::uint32_t value, std::size_t count,
                   std::uint32_t record) {
                if (m_buckets.empty()) {
                    m_buckets.assign(m_mask + 1, Bucket{});
                }
                std::size_t i = hash & m_mask;
                // A count of 0 marks a free bucket; each placed key has at least one value.
                while (m_buckets[i].H.Count != 0) {
                    i = (i + 1) & m_mask;
                }
                Bucket& b = m_buckets[i];
                b.H.Hash = hash;
                b.H.Record = record;
                b.H.Value = record == 0 ? value : 0;
                // The cut count serves only to show that the bucket is taken; the true one is in
                // the record.
                b.H.Count = static_cast<std::uint16_t>(std::min<std::size_t>(count, 0xFFFF));
                b.H.Length = static_cast<std::uint16_t>(std::min<std::size_t>(key.size(), 0xFFFF));
                std::memcpy(b.Key, key.data(), std::min(key.size(), Bucket::KeyBytes));
            });
    } else {
        // Eight slots share a cache line: a fuller table costs a lookup little more, and a
        // smaller one stays in the caches better.
        Lay(keys + keys / 3, 0,
            [this](std::string_view, std::uint32_t hash, std::uint32_t, std::size_t,
                   std::uint32_t record) {
                if (m_slots.empty()) {
                    m_slots.assign(m_mask + 1, Slot{});
                }
                std::size_t i = hash & m_mask;
                // Slots are laid with inside 0, so each key has a record and 0 can mark a free
                // slot.
                while (m_slots[i].Record != 0) {
                    i = (i + 1) & m_mask;
                }
                m_slots[i] = {hash, record};
            });
    }
    m_added = {};
    m_addedKeys = {};
}

std::span<const std::uint32_t> KeyIndex::FindInBuckets(std::string_view key) const {
    const std::uint32_t hash = HashOf(key);
    // Cut as Finish cuts it, or very long keys would not match their buckets.
    const auto length = static_cast<std::uint16_t>(std::min<std::size_t>(key.size(), 0xFFFF));
    const std::size_t inside = std::min(key.size(), Bucket::KeyBytes);
    for (std::size_t i = hash & m_mask;; i = (i + 1) & m_mask) {
        const Bucket& b = m_buckets[i];
        if (b.H.Count == 0) {
            return {};
        }
        // Hash, length and first bytes rule out most other keys before m_records is read.
        if (b.H.Hash != hash || b.H.Length != length ||
            (inside != 0 && std::memcmp(b.Key, key.data(), inside) != 0)) {
            continue;
        }
        if (b.H.Record == 0) {
            return {&b.H.Value, 1};
        }
        const std::uint32_t* record = m_records.data() + b.H.Record - 1;
        const std::uint32_t count = record[1];
        // The bucket's length may be cut and its key bytes only a beginning, so the record settles
        // whether the keys are equal; if not, the probe goes on.
        if (record[0] == key.size() &&
            (key.size() == inside ||
             std::memcmp(record + 2 + count, key.data() + inside, key.size() - inside) == 0)) {
            return {record + 2, count};
        }
    }
}

std::span<const std::uint32_t> KeyIndex::FindInSlots(std::string_view key) const {
    const std::uint32_t hash = HashOf(key);
    for (std::size_t i = hash & m_mask;; i = (i + 1) & m_mask) {
        const Slot& slot = m_slots[i];
        if (slot.Record == 0) {
            return {};
        }
        // A slot holds no key bytes, so each equal hash costs a look at the record.
        if (slot.Hash != hash) {
            continue;
        }
        const std::uint32_t* record = m_records.data() + slot.Record - 1;
        const std::uint32_t count = record[1];
        if (record[0] == key.size() &&
            (key.empty() || std::memcmp(record + 2 + count, key.data(), key.size()) == 0)) {
            return {record + 2, count};
        }
    }
}

std::span<const std::uint32_t> KeyIndex::Find(std::string_view key) const {
    // Finish fills one table at most; before it, or with no keys, neither has entries to probe.
    if (!m_buckets.empty()) {
        return FindInBuckets(key);
    }
    if (!m_slots.empty()) {
        return FindInSlots(key);
    }
    return {};
}
