/*
 * Supplies the table of short forms, splits a two-language name at its mark and folds written-out
 * German letters in a name key; the three share no state.
 */
#include "ComuneNames.h"

#include "text/Blanks.h"

namespace {
constexpr ComuneShortForm ShortForms[] = {{"Reggio Emilia", "Reggio nell'Emilia"}};

// The marks between a name's two languages, each with the blanks it needs around it.
constexpr std::string_view HalfMarks[] = {"*", "/", " - "};
} // namespace

std::span<const ComuneShortForm> ComuneShortForms() {
    return ShortForms;
}

std::optional<std::pair<std::string_view, std::string_view>> NameHalves(std::string_view name) {
    for (const std::string_view mark : HalfMarks) {
        const std::size_t at = name.find(mark);
        // The first mark found in table order decides: with one side blank, as in "LANA *", the
        // result is none and no later mark is tried.
        if (at == std::string_view::npos) {
            continue;
        }
        const std::string_view first = TrimBlanks(name.substr(0, at));
        const std::string_view second = TrimBlanks(name.substr(at + mark.size()));
        if (first.empty() || second.empty()) {
            return std::nullopt;
        }
        return std::pair{first, second};
    }
    return std::nullopt;
}

void FoldWrittenOutLetters(std::string& key) {
    std::string folded;
    folded.reserve(key.size() + 2);
    for (std::size_t i = 0; i < key.size(); ++i) {
        const char c = key[i];
        if (c == '\xDF') {
            folded += "SS";
            continue;
        }
        folded += c;
        // The E is skipped along with its vowel: in MOELTEN the O is kept, the E dropped, giving
        // MOLTEN.
        if (i + 1 < key.size() && key[i + 1] == 'E' && (c == 'O' || c == 'U' || c == 'A')) {
            ++i;
        }
    }
    key = std::move(folded);
}
