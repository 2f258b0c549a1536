#include "PlaceNames.h"

#include "NameKey.h"

#include <algorithm>
#include <array>
#include <vector>

namespace ziplo {

namespace {

// Words that say a locality's name follows: LOC., LOCALITÀ, FRAZ., FRAZIONE.
bool IsMarker(std::string_view key) {
    return key == "LOC" || key == "LOCALITA" || key == "FRAZ" || key == "FRAZIONE";
}

// What may follow a locality's name in an address: a house number or its mark.
bool IsNumberWord(std::string_view key) {
    return key == "N" || key == "NR" || key == "SNC" || key == "KM" ||
           std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; });
}

struct Word {
    std::string Key;
    bool Anchored = false; // a dash or an opening bracket before it
    bool Closed = false;   // a comma, a bracket, a dash or another mark after it, or the end
};

// The words of a text by their keys, a saint's title as S (LooseNameKey's words).
std::vector<Word> WordsOf(std::string_view text) {
    std::vector<Word> words;
    Word word;
    bool anchor = false;
    const auto finish = [&] {
        if (word.Key.empty()) {
            return;
        }
        if (IsSaintKey(word.Key)) {
            word.Key.resize(1);
        }
        words.push_back(std::move(word));
        word = Word{};
    };
    for (const char c : text) {
        if (const unsigned char k = NameKeyByte(c)) {
            if (word.Key.empty()) {
                word.Anchored = anchor;
                anchor = false;
            }
            word.Key += static_cast<char>(k);
            continue;
        }
        finish();
        const bool soft =
            c == ' ' || c == '.' || c == '\'' || c == '\x92' || c == '\t' || c == '\xA0';
        if (!soft && !words.empty()) {
            words.back().Closed = true;
        }
        // A hyphen, an en or em dash, an opening bracket.
        anchor = anchor || c == '-' || c == '\x96' || c == '\x97' || c == '(';
    }
    finish();
    if (!words.empty()) {
        words.back().Closed = true;
    }
    return words;
}

// Whether the words from `at` on are the place's, and what follows ends them.
bool PlaceAt(const std::vector<Word>& words, std::size_t at, const std::vector<Word>& place) {
    if (place.empty() || at + place.size() > words.size()) {
        return false;
    }
    for (std::size_t i = 0; i < place.size(); ++i) {
        if (words[at + i].Key != place[i].Key) {
            return false;
        }
    }
    const std::size_t next = at + place.size();
    return words[next - 1].Closed || IsNumberWord(words[next].Key);
}

constexpr std::array<std::string_view, 43> LittleWords = {
    "A",     "AD",  "AI",   "AL",    "ALL", "ALLA",  "ALLE", "ALLO",  "AGLI",  "CON",   "D",
    "DA",    "DAL", "DALL", "DALLA", "DE",  "DEGLI", "DEI",  "DEL",   "DELL",  "DELLA", "DELLE",
    "DELLO", "DI",  "E",    "ED",    "GLI", "I",     "IL",   "IN",    "L",     "LA",    "LE",
    "LO",    "NEL", "NELL", "NELLA", "SU",  "SUL",   "SULL", "SULLA", "SULLE", "SUI"};

} // namespace

bool NamesPlace(std::string_view address, std::string_view place) {
    const std::vector<Word> words = WordsOf(address);
    const std::vector<Word> name = WordsOf(place);
    for (std::size_t i = 0; i < words.size(); ++i) {
        // A marker's words follow it, and a dash's or a bracket's after any markers.
        const bool afterMarker = i > 0 && IsMarker(words[i - 1].Key);
        if ((words[i].Anchored || afterMarker) && PlaceAt(words, i, name)) {
            return true;
        }
    }
    return false;
}

bool IsPlaceName(std::string_view text, std::string_view place) {
    const std::vector<Word> words = WordsOf(text);
    const std::vector<Word> name = WordsOf(place);
    std::size_t at = 0;
    while (at < words.size() && IsMarker(words[at].Key)) {
        ++at;
    }
    return !name.empty() && words.size() - at == name.size() &&
           std::equal(name.begin(), name.end(), words.begin() + static_cast<std::ptrdiff_t>(at),
                      [](const Word& a, const Word& b) { return a.Key == b.Key; });
}

std::string BareNameKey(std::string_view name) {
    std::string key;
    for (const Word& word : WordsOf(name)) {
        if (std::find(LittleWords.begin(), LittleWords.end(), word.Key) == LittleWords.end()) {
            for (const char c : word.Key) {
                key += c == 'J' ? 'I' : c;
            }
        }
    }
    return key;
}

} // namespace ziplo
