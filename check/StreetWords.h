#pragma once

// The words of a name or street text in plain upper case, each with its name key. The keys lie
// one after another in one string, so that the key of a run of words is a view, and reading a
// text again reuses the memory: an address costs no allocation. A first word that is a short
// form of a designation ("V.", "PZA") has the designation's key; "V.CAVOUR", written without a
// blank, is two words.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class StreetWords {
public:
    void Read(std::string_view text);

    std::size_t Count() const { return m_words.size(); }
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
    std::string m_text;
    std::string m_keys;
    std::vector<Span> m_words;
};
