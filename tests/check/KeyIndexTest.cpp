// The index of names that ziplo-check looks comuni and streets up in: every key answers with
// its own values in the order added, whether the key fits its bucket or not, and whichever
// size of bucket the index chose.
#include "KeyIndex.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

std::vector<std::uint32_t> Values(const KeyIndex& index, std::string_view key) {
    const auto found = index.Find(key);
    return {found.begin(), found.end()};
}

TEST(KeyIndexTest, AnIndexNotMadeOrEmptyFindsNothing) {
    KeyIndex notMade;
    EXPECT_THAT(Values(notMade, "ROMA"), IsEmpty());
    KeyIndex empty;
    empty.Finish();
    EXPECT_THAT(Values(empty, "ROMA"), IsEmpty());
    EXPECT_THAT(Values(empty, ""), IsEmpty());
}

// Keys of every kind a bucket meets: short, empty, exactly at and beyond the room a bucket has
// for its bytes, sharing their first bytes with another, with one value and with several.
// Filled with short or with long keys, so that the index takes each size of bucket.
class KeyIndexKeysTest : public testing::TestWithParam<std::size_t> {};

TEST_P(KeyIndexKeysTest, EachKeyFindsItsValuesInTheOrderAdded) {
    const std::string longA(70, 'A');
    const std::vector<std::pair<std::string, std::vector<std::uint32_t>>> keys = {
        {"ROMA", {7}},
        {"", {8}},
        {"SANGIOVANNI", {1, 2, 3}},
        {std::string(16, 'K'), {9}},
        {std::string(17, 'K'), {10}},
        {std::string(48, 'L'), {11}},
        {std::string(49, 'L'), {12, 13}},
        {longA + "X", {14}},
        {longA + "Y", {15, 16}},
        {std::string(300, 'Z'), {17}},
    };
    KeyIndex index;
    // The values of a key are added apart, between other keys.
    for (std::size_t round = 0; round < 3; ++round) {
        for (const auto& [key, values] : keys) {
            if (round < values.size()) {
                index.Add(key, values[round]);
            }
        }
    }
    const std::size_t filler = GetParam();
    for (std::uint32_t i = 0; i < 200; ++i) {
        index.Add(std::string(filler, 'F') + std::to_string(i), 1000 + i);
    }
    index.Finish();
    for (const auto& [key, values] : keys) {
        EXPECT_THAT(Values(index, key), ElementsAreArray(values)) << key.size() << " bytes";
    }
    EXPECT_THAT(Values(index, std::string(filler, 'F') + "123"), ElementsAre(1123u));
    for (const std::string& missing :
         {std::string("ROM"), std::string("ROMAX"), std::string(18, 'K'), longA, longA + "Z",
          std::string(299, 'Z'), std::string(filler, 'F') + "200"}) {
        EXPECT_THAT(Values(index, missing), IsEmpty()) << missing.size() << " bytes";
    }
}

INSTANTIATE_TEST_SUITE_P(Buckets, KeyIndexKeysTest, testing::Values(4, 40), [](const auto& param) {
    return param.param < 10 ? std::string("ShortKeys") : std::string("LongKeys");
});

} // namespace
