#pragma once

// The words of a name or street text in plain upper case, each with its name key. The keys lie
// one after another in one string, so that the key of a run of words is a view, and reading a
// text again reuses the memory: an address costs no allocation. A first word that is a short
// form of a designation ("V.", "PZA") has the designation's key; "V.CAVOUR", written without a
// blank, is two words.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class StreetWords {
public:
    void Read(std::string_view text);

    std::size_t Count() const { return m_count; }
    std::string_view Word(std::size_t i) const {
        return std::string_view(m_text).substr(m_words[i].WordBegin,
                                               m_words[i].WordEnd - m_words[i].WordBegin);
    }
    // The keys of words from up to to, one after another.
    std::string_view Keys(std::size_t from, std::size_t to) const {
        if (from >= to) {
            return {};
        }
        return std::string_view(m_keys).substr(m_words[from].KeyBegin,
                                               m_words[to - 1].KeyEnd - m_words[from].KeyBegin);
    }
    bool AfterComma(std::size_t i) const { return m_words[i].AfterComma; }

private:
    struct Span {
        std::uint32_t WordBegin, WordEnd, KeyBegin, KeyEnd;
        bool AfterComma;
    };
    // The short forms of the first words read lately, and the words that are none: an address
    // list names the same few kinds again and again.
    struct ShortFormMemo {
        std::uint64_t Packed = 0; // 0: empty
        const char* Key = nullptr;
        std::uint8_t KeyLength = 0;
    };

    std::optional<std::string_view> ShortForm(const char* word, std::size_t size);
    static void Learn(ShortFormMemo& memo, std::uint64_t packed, std::string_view word);
    std::size_t AbbreviationSplit(std::string_view text);

    std::string m_text;
    std::string m_keys;
    // Only grown: the first m_count are this text's words.
    std::vector<Span> m_words;
    std::size_t m_count = 0;
    std::array<ShortFormMemo, 16> m_shortForms{};
};
