#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Keys of a table to the rows that carry them, made once and then only looked up, once per
// address. A bucket holds a key's hash, its first bytes and, for a key with one value, the
// value: a lookup of a key that fits reads one cache line, so that an address list in random
// order waits for memory once per key. Longer keys and keys with several values also read a
// record with the rest.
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
    // Two sizes of bucket, one cache line or half of one: the index takes the smaller when
    // nearly all its keys fit it (names of comuni), the larger otherwise (streets).
    template <std::size_t Size> struct alignas(Size) Bucket {
        static constexpr std::size_t KeyBytes = Size - sizeof(Head);
        Head H;
        char Key[KeyBytes];
    };
    using SmallBucket = Bucket<32>;
    using LargeBucket = Bucket<64>;

    static std::uint32_t HashOf(std::string_view key);
    template <class B> void Lay(std::vector<B>& buckets, std::size_t keys);
    template <class B>
    std::span<const std::uint32_t> FindIn(const std::vector<B>& buckets,
                                          std::string_view key) const;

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

    std::vector<SmallBucket> m_small;
    std::vector<LargeBucket> m_large;
    // Records of 32-bit words: the key's length, the number of values, the values, then the
    // key's bytes that its bucket has no room for, padded to whole words.
    std::vector<std::uint32_t> m_records;
    std::size_t m_mask = 0;
};
