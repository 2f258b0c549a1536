/*
 * Pins down how INI text is searched and edited, byte for byte and without touching a file. One
 * table feeds whole texts to FindIniValue and compares the value found; a second feeds them to
 * SetIniValue and compares the complete text that comes back. A random test then joins the two,
 * writing with one and reading back with the other, so a disagreement about what counts as a
 * section, key or line end shows up even where no table row covers it.
 */
#include "settings/IniText.h"
#include "CaseName.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <utility>

namespace {
using namespace std::string_literals;

// The text is a std::string because some rows hold NUL bytes, which a plain C string would cut
// short. An empty optional means the key was not found, which differs from a key found with an
// empty value.
struct FindCase {
    const char* name;
    std::string text;
    const char* section;
    const char* key;
    std::optional<std::string> value;
};

void PrintTo(const FindCase& c, std::ostream* os) {
    *os << c.name;
}

class FindValue : public testing::TestWithParam<FindCase> {};

TEST_P(FindValue, FollowsPrivateProfileRules) {
    // The result is copied into an optional std::string so that both sides of the comparison have
    // the same type and "not found" stays apart from "".
    const auto found = FindIniValue(GetParam().text, GetParam().section, GetParam().key);
    EXPECT_EQ(found ? std::optional<std::string>(*found) : std::nullopt, GetParam().value);
}

const std::optional<std::string> Missing = std::nullopt;

// Two rows show the limits of a section. In LaterSectionOfSameName the search passes [T] with its
// K=9 and goes on to [s], giving 2. In UnclosedBracketIsNoSection the line "[T" does not end [S],
// so K=1 still belongs to S. Rows with \0 need the s suffix, or the literal would end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Settings, FindValue,
    testing::Values(
        FindCase{"Plain", "[S]\r\nK=V\r\n", "S", "K", "V"},
        FindCase{"SectionCaseIgnored", "[impostazioni GENERALI]\r\nTag=1\r\n",
                 "Impostazioni generali", "Tag", "1"},
        FindCase{"KeyCaseIgnored", "[S]\nfont=Arial\n", "S", "FONT", "Arial"},
        FindCase{"AccentedCaseIgnored", "[CITT\xC0]\nV\xC8=1\n", "citt\xE0", "v\xE8", "1"},
        FindCase{"LfOnly", "[S]\nA=1\nK=2\n", "S", "K", "2"},
        FindCase{"CrOnly", "[S]\rA=1\rK=2\r", "S", "K", "2"},
        FindCase{"MixedLineEnds", "[S]\rA=1\r\nB=2\nK=3", "S", "K", "3"},
        FindCase{"NoLineEndAtAll", "[S]", "S", "K", Missing},
        FindCase{"BlanksAroundNameAndValue", "[S]\n  K \t=  V W \t\n", "S", "K", "V W"},
        FindCase{"BlanksInsideBrackets", "  [ S ]\nK=1\n", "S", "K", "1"},
        FindCase{"TextAfterBracket", "[S] ; note\nK=1\n", "S", "K", "1"},
        FindCase{"DoubleQuotesRemoved", "[S]\nK=\" a b \"\n", "S", "K", " a b "},
        FindCase{"SingleQuotesRemoved", "[S]\nK='x'\n", "S", "K", "x"},
        FindCase{"UnmatchedQuoteKept", "[S]\nK=\"x'\n", "S", "K", "\"x'"},
        FindCase{"LoneQuoteKept", "[S]\nK=\"\n", "S", "K", "\""},
        FindCase{"EqualsInValue", "[S]\nK=a=b\n", "S", "K", "a=b"},
        FindCase{"EmptyValue", "[S]\nK=\n", "S", "K", ""},
        FindCase{"KeyWithoutEquals", "[S]\nK\n", "S", "K", ""},
        FindCase{"EmptyText", "", "S", "K", Missing},
        FindCase{"MissingSection", "[T]\nK=1\n", "S", "K", Missing},
        FindCase{"MissingKey", "[S]\nA=1\n", "S", "K", Missing},
        FindCase{"KeyInOtherSection", "[A]\nK=1\n[S]\nX=2\n", "S", "K", Missing},
        FindCase{"KeyBeforeAnySection", "K=1\n[S]\n", "S", "K", Missing},
        FindCase{"CommentIsNoKey", "[S]\n;K=1\n", "S", "K", Missing},
        FindCase{"IndentedCommentIsNoKey", "[S]\n  ;K=1\n", "S", "K", Missing},
        FindCase{"FirstDuplicateWins", "[S]\nK=1\nK=2\n", "S", "K", "1"},
        FindCase{"LaterSectionOfSameName", "[S]\nA=1\n[T]\nK=9\n[s]\nK=2\n", "S", "K", "2"},
        FindCase{"UnclosedBracketIsNoSection", "[S]\n[T\nK=1\n", "S", "K", "1"},
        FindCase{"ByteOrderMarkSkipped", "\xEF\xBB\xBF[S]\r\nK=1\r\n", "S", "K", "1"},
        FindCase{"NulKeptForCaller", "[S]\nK=a\0b\n"s, "S", "K", "a\0b"s},
        FindCase{"NulIsNoLineBreak", "[S]\nA=1\0K=2\n"s, "S", "K", Missing},
        FindCase{"GivenNamesTrimmed", "[S]\nK=1\n", " S ", "\tK", "1"}),
    CaseName{});

// Both texts are whole files, so a row also checks that the bytes around the written key come
// through unchanged.
struct SetCase {
    const char* name;
    std::string before;
    const char* section;
    const char* key;
    std::string value;
    std::string after;
};

void PrintTo(const SetCase& c, std::ostream* os) {
    *os << c.name;
}

class SetValue : public testing::TestWithParam<SetCase> {};

TEST_P(SetValue, ChangesOnlyThatKey) {
    const SetCase& c = GetParam();
    EXPECT_EQ(SetIniValue(c.before, c.section, c.key, c.value), c.after);
}

// An added key goes right after the last key of its section, before blank lines and comments that
// lead to the next one. Replacing keeps the line up to the equals sign: "  k = old  " becomes "  k
// =V". In LoneCrNeverJoinsFollowingLf a new line ending in a bare CR would merge with the LF after
// it and swallow the blank line, so it ends in CR LF. A value stops at its first line break or
// NUL, so it cannot add lines of its own.
INSTANTIATE_TEST_SUITE_P(
    Settings, SetValue,
    testing::Values(
        SetCase{"NewFile", "", "S", "K", "V", "[S]\r\nK=V\r\n"},
        SetCase{"ReplacesInPlace",
                "; kept\r\n[A]\r\nX=1\r\n\r\n[S]\r\nFirst = 0\r\nK=old\r\nY=2\r\n[B]\r\nK=3\r\n",
                "S", "K", "new",
                "; kept\r\n[A]\r\nX=1\r\n\r\n[S]\r\nFirst = 0\r\nK=new\r\nY=2\r\n[B]\r\nK=3\r\n"},
        SetCase{"KeepsSpellingBlanksBeforeEqualsAndLineEnd", "[s]\n  k = old  \n", "S", "K", "V",
                "[s]\n  k =V\n"},
        SetCase{"KeyWithoutEqualsGetsOne", "[S]\nK  \nY=1\n", "S", "K", "V", "[S]\nK=V\nY=1\n"},
        SetCase{"FirstDuplicateReplaced", "[S]\nK=1\nK=2\n", "S", "K", "V", "[S]\nK=V\nK=2\n"},
        SetCase{"AddedAfterLastKeyOfSection", "[S]\r\nA=1\r\n\r\n; about T\r\n[T]\r\nB=2\r\n", "S",
                "K", "V", "[S]\r\nA=1\r\nK=V\r\n\r\n; about T\r\n[T]\r\nB=2\r\n"},
        SetCase{"AddedAfterHeaderOfEmptySection", "[S]\r\n\r\n[T]\r\n", "S", "K", "V",
                "[S]\r\nK=V\r\n\r\n[T]\r\n"},
        SetCase{"AddedToFirstOfTwinSections", "[S]\nA=1\n[S]\nB=2\n", "S", "K", "V",
                "[S]\nA=1\nK=V\n[S]\nB=2\n"},
        SetCase{"AddedAfterUnterminatedLastLine", "[S]\r\nA=1", "S", "K", "V",
                "[S]\r\nA=1\r\nK=V\r\n"},
        SetCase{"NewSectionAfterUnterminatedLine", "[A]\r\nX=1", "S", "K", "V",
                "[A]\r\nX=1\r\n[S]\r\nK=V\r\n"},
        SetCase{"NewSectionAtEnd", "[A]\r\nX=1\r\n\r\n", "S", "K", "V",
                "[A]\r\nX=1\r\n\r\n[S]\r\nK=V\r\n"},
        SetCase{"LfFileGetsLf", "[A]\nX=1\n", "S", "K", "V", "[A]\nX=1\n[S]\nK=V\n"},
        SetCase{"CrFileGetsCr", "[S]\rA=1\r", "S", "K", "V", "[S]\rA=1\rK=V\r"},
        SetCase{"LoneCrNeverJoinsFollowingLf", "[S]\rA=1\n\n[T]\r", "S", "K", "V",
                "[S]\rA=1\nK=V\r\n\n[T]\r"},
        SetCase{"ValueEndsAtLineBreak", "", "S", "K", "a\r\n[X]\r\nb=1", "[S]\r\nK=a\r\n"},
        SetCase{"ValueEndsAtNul", "", "S", "K", "a\0b"s, "[S]\r\nK=a\r\n"},
        SetCase{"GivenNamesTrimmed", "", " S ", "\tK ", "V", "[S]\r\nK=V\r\n"},
        SetCase{"ByteOrderMarkOnly", "\xEF\xBB\xBF", "S", "K", "V", "\xEF\xBB\xBF[S]\r\nK=V\r\n"},
        SetCase{"CommentedKeyLeftAlone", "[S]\n;K=1\n", "S", "K", "V", "[S]\nK=V\n;K=1\n"}),
    CaseName{});

// Random files of INI-like pieces: writing one key must make it read back and must leave every
// other key's value as it was.
TEST(SetIniValueProperty, OtherKeysKeepTheirValuesInAnyFile) {
    // Chosen to collide: spellings of the same name, stray brackets and quotes, all three line
    // ends and a byte order mark that may land in mid-file. The NUL piece needs its s suffix, or
    // it would be an empty string.
    const std::array<std::string, 24> pieces = {
        "[s]", "[t]", "[S ]", "[",  "]",  "k",    "K",   "j", "=",    "=v",   "\"",           "'",
        ";",   " ",   "\t",   "\r", "\n", "\r\n", "\0"s, "x", "\xE0", "\xC0", "\xEF\xBB\xBF", "[]"};
    // The empty name is probed but never written, because the section to write is drawn from the
    // first two entries. Keep the writable names in front when adding more; the same holds for the
    // keys below.
    const std::array<const char*, 3> sections = {"s", "t", ""};
    const std::array<const char*, 4> keys = {"k", "j", "x", ""};
    // Reads all 3 x 4 = 12 section and key pairs into one map, so a single comparison covers the
    // written key and its neighbours.
    const auto probe = [&](std::string_view text) {
        std::map<std::pair<std::string, std::string>, std::optional<std::string>> values;
        for (const char* s : sections) {
            for (const char* k : keys) {
                const auto v = FindIniValue(text, s, k);
                values[{s, k}] = v ? std::optional<std::string>(*v) : std::nullopt;
            }
        }
        return values;
    };

    // Each run takes a new seed. The trace prints it on failure, and putting that number here
    // repeats the same files.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        // From 0 to 39 pieces, so the empty text is tried as well.
        const int count = static_cast<int>(rng() % 40);
        for (int i = 0; i < count; ++i) {
            text += pieces[rng() % pieces.size()];
        }
        const char* section = sections[rng() % 2];
        const char* key = keys[rng() % 2];
        // The snapshot is taken before the write and just one entry is then changed, so a side
        // effect on another pair breaks the comparison.
        auto expected = probe(text);
        expected[{section, key}] = "value";

        const std::string written = SetIniValue(text, section, key, "value");
        // Stops at the first bad round, and the printed form of the text makes its control bytes
        // visible.
        ASSERT_EQ(probe(written), expected) << "file: " << testing::PrintToString(text);
    }
}
} // namespace
