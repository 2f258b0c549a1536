/*
 * Numbers the kinds of street from 1 in the order they are first added, and finds which one begins
 * an address. Add keeps three members in step: m_numbers recognises a key seen before, m_keys
 * gives Near the key of a number, and m_kinds gives Of the candidates for a first word.
 */
#include "StreetKinds.h"

#include "names/StreetNames.h"

StreetKinds::StreetKinds() {
    StreetWords words;
    // Reading them folds away their accents, as an address's words are read.
    for (const std::string_view kind : StreetDesignations()) {
        words.Read(kind);
        Add(words, words.Count());
    }
}

std::uint16_t StreetKinds::Add(const StreetWords& words, std::size_t count) {
    if (count == 0) {
        return 0;
    }
    const std::string_view key = words.Keys(0, count);
    auto number = m_numbers.find(key);
    if (number != m_numbers.end()) {
        return number->second;
    }
    const auto kind = static_cast<std::uint16_t>(m_numbers.size() + 1);
    m_numbers.emplace(std::string(key), kind);
    m_keys.emplace_back(key);
    KindStart& start = m_kinds[std::string(words.Keys(0, 1))];
    if (count == 1) {
        start.Single = kind;
    } else {
        start.Longer.push_back({std::string(key), count, kind});
    }
    return kind;
}

std::pair<std::size_t, std::uint16_t> StreetKinds::Of(const StreetWords& words) const {
    const std::size_t count = words.Count();
    if (count < 2) {
        return {0, 0};
    }
    const auto start = m_kinds.find(words.Keys(0, 1));
    if (start == m_kinds.end()) {
        return {0, 0};
    }
    std::pair<std::size_t, std::uint16_t> found{0, 0};
    for (const LongerKind& longer : start->second.Longer) {
        // The longest match wins, but a word must be left for the name: with VIA and VIA PRIVATA
        // known, "VIA PRIVATA ROSSI" gives two words, while "VIA PRIVATA" fails 2 < 2 and falls
        // back to VIA alone.
        if (longer.Words > found.first && longer.Words < count &&
            words.Keys(0, longer.Words) == longer.Key) {
            found = {longer.Words, longer.Kind};
        }
    }
    if (found.first == 0 && start->second.Single != 0) {
        found = {1, start->second.Single};
    }
    return found;
}

bool StreetKinds::Near(std::uint16_t a, std::uint16_t b) const {
    if (a == 0 || b == 0 || a == b || a > m_keys.size() || b > m_keys.size()) {
        return false;
    }
    const std::string_view x = m_keys[a - 1u];
    const std::string_view y = m_keys[b - 1u];
    // A shared beginning is not enough: VIALE and VIAPRIVATA are each near VIA, but not near each
    // other.
    return x.size() < y.size() ? y.starts_with(x) : x.starts_with(y);
}
