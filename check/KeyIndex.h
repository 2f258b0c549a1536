#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Maps with string keys that a view can look up, for what is made once per table.
struct ViewHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const {
        return std::hash<std::string_view>{}(key);
    }
};
template <class T> using ViewKeyMap = std::unordered_map<std::string, T, ViewHash, std::equal_to<>>;

// Keys of a table to the rows that carry them, made once and then only looked up, once per
// address. An index of short keys (names of comuni) keeps each key's hash, its bytes and, for a
// key with one value, the value in a bucket of half a cache line: a lookup reads one cache line.
// An index of longer keys (streets) keeps 8-byte slots, a hash and where the key's record lies,
// which holds the key and its values side by side: two places in memory, but a directory small
// enough to stay in the caches, which buckets with room for such keys would not be.
class KeyIndex {
public:
    // Adds while the index is being made.
    void Add(std::string_view key, std::uint32_t value);
    // Ends the making; Find answers from then on.
    void Finish();

    // The values added under key, in the order added; empty for a key never added.
    std::span<const std::uint32_t> Find(std::string_view key) const;

private:
    struct Head {
        std::uint32_t Hash = 0;
        std::uint32_t Record = 0; // word offset of the record + 1; 0 for none
        std::uint32_t Value = 0;  // the value, when the key has one and no record
        std::uint16_t Count = 0;  // values, up to 0xFFFF; 0 for an empty bucket
        std::uint16_t Length = 0; // the key's length, up to 0xFFFF
    };
    struct alignas(32) Bucket {
        static constexpr std::size_t KeyBytes = 16;
        Head H;
        char Key[KeyBytes];
    };
    struct Slot {
        std::uint32_t Hash = 0;
        std::uint32_t Record = 0; // word offset of the record + 1; 0 for an empty slot
    };

    static std::uint32_t HashOf(std::string_view key);
    // Sizes the table to at least room entries and writes each key's record; calls place with the
    // key, its hash, its first value, how many it has and its record (0 for none) for a table
    // entry. Records hold the key's bytes from inside on; with inside 0 every key has one.
    template <class Place> void Lay(std::size_t room, std::size_t inside, Place place);
    std::span<const std::uint32_t> FindInBuckets(std::string_view key) const;
    std::span<const std::uint32_t> FindInSlots(std::string_view key) const;

    // While making: every key added, in one string, and what was added under it. Kept flat, so
    // that making an index of a city's streets allocates a few times, not once per key.
    struct Added {
        std::uint32_t Hash;
        std::uint32_t KeyOffset;
        std::uint32_t KeyLength;
        std::uint32_t Value;
    };
    std::string m_addedKeys;
    std::vector<Added> m_added;

    // One of the two tables, the other empty.
    std::vector<Bucket> m_buckets;
    std::vector<Slot> m_slots;
    // Records of 32-bit words: the key's length, the number of values, the values, then the
    // key's bytes that its bucket has no room for (all of them behind a slot), padded to whole
    // words.
    // Each record that fits a cache line lies within one: the words start on a line, and a
    // record that would cross into the next starts on it instead.
    template <class T> struct LineAllocator {
        using value_type = T;
        LineAllocator() = default;
        template <class U> LineAllocator(const LineAllocator<U>&) {}
        T* allocate(std::size_t n) {
            return static_cast<T*>(::operator new (n * sizeof(T), std::align_val_t{LineBytes}));
        }
        void deallocate(T* p, std::size_t) { ::operator delete (p, std::align_val_t{LineBytes}); }
        bool operator==(const LineAllocator&) const { return true; }
    };
    static constexpr std::size_t LineBytes = 64;
    std::vector<std::uint32_t, LineAllocator<std::uint32_t>> m_records;
    std::size_t m_mask = 0;
};
