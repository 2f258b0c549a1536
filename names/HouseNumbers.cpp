/*
 * Reads house numbers out of address text, and writes and reads back notes that list the numbers
 * of a CAP as runs. A note keeps odd and even numbers apart, because the two sides are grouped
 * separately: FormatHouseNumberRuns builds it and ParseHouseNumberRuns turns it into runs that
 * Contains can search. The labels and the cut mark are shared by both, so a change to them affects
 * notes already written. The readers of address text accept either a leading number or a whole
 * field of numbers, and a separate function takes a closing "snc" off a street. Text is handled as
 * cp1252 bytes.
 */
#include "HouseNumbers.h"

#include "NameKey.h"

#include "text/Blanks.h"
#include "text/Cp1252.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <set>

namespace {
// Whether the text before a number holds no word but a number mark ("n.", "N°"); words without
// a letter or digit ("#", "-") do not count.
bool IsMarkOnly(std::string_view text) {
    char word[8];
    std::size_t length = 0;
    std::size_t words = 0;
    bool keyed = false;
    const auto finish = [&] {
        if (keyed) {
            ++words;
            // A second word with a letter or digit fails even if it is a mark too, so "n. civ. "
            // is refused.
            if (words > 1 || !IsNumberMark(std::string_view(word, length))) {
                return false;
            }
        }
        length = 0;
        keyed = false;
        return true;
    };
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (IsWordSeparator(u)) {
            if (!finish()) {
                return false;
            }
            continue;
        }
        if (length == sizeof word) {
            return false; // no mark is that long
        }
        // Stored in capitals, the form that IsNumberMark compares with.
        word[length++] = static_cast<char>(PlainUpperCp1252(u));
        keyed = keyed || NameKeyByte(c) != 0;
    }
    // The last word has no separator after it, so it is checked here.
    return finish();
}

// The number whose digits start at text[i], i left past them; none without digits, for 0 and
// for a number of more than six digits.
std::optional<int> DigitsAt(std::string_view text, std::size_t& i) {
    int n = 0;
    const std::size_t first = i;
    while (i < text.size() && IsDigit(text[i])) {
        // Stopping at the seventh digit also keeps the number within an int.
        if (i - first == 6) {
            return std::nullopt;
        }
        n = n * 10 + (text[i++] - '0');
    }
    if (i == first || n == 0) {
        return std::nullopt;
    }
    return n;
}

// A note lists at most this many runs of one parity.
constexpr std::size_t MaxRunsShown = 6;
constexpr std::string_view OddLabel = "disp.";
constexpr std::string_view EvenLabel = "pari";
constexpr std::string_view CutMark = "...";

std::string RunText(int first, int last) {
    return first == last ? std::to_string(first)
                         : std::to_string(first) + "-" + std::to_string(last);
}

std::string RunsOfParity(const std::vector<std::pair<int, std::string>>& numbers,
                         std::string_view cap, int parity) {
    // One number may have several CAPs, and then it counts for each of them. The views point into
    // the caller's strings, which outlive the map.
    std::map<int, std::set<std::string_view>> capsByNumber;
    for (const auto& [n, c] : numbers) {
        if (n % 2 == parity) {
            capsByNumber[n].insert(c);
        }
    }
    std::vector<std::pair<int, int>> runs;
    bool open = false;
    for (const auto& [n, caps] : capsByNumber) {
        // Only a number known solely under other CAPs breaks a run; one missing from the data does
        // not. With 1, 3, 7 and 11 under this CAP and 9 under another, the runs are 1-7 and 11,
        // though 5 was never seen.
        if (caps.count(cap) == 0) {
            open = false;
        } else if (open) {
            runs.back().second = n;
        } else {
            runs.emplace_back(n, n);
            open = true;
        }
    }
    std::string text;
    for (std::size_t i = 0; i < runs.size() && i < MaxRunsShown; ++i) {
        text += (i == 0 ? "" : ", ") + RunText(runs[i].first, runs[i].second);
    }
    // The mark tells ParseRunList that runs were left out, so that a number not listed is not
    // mistaken for one known to be absent.
    if (runs.size() > MaxRunsShown) {
        text += ", ";
        text += CutMark;
    }
    return text;
}

// Reads "1-35, 41, ..." into runs; true when the list ends cut short.
bool ParseRunList(std::string_view text, std::vector<std::pair<int, int>>& runs) {
    bool cut = false;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t comma = text.find(',', pos);
        if (comma == std::string_view::npos) {
            comma = text.size();
        }
        const std::string_view item = TrimBlanks(text.substr(pos, comma - pos));
        pos = comma + 1;
        if (item == CutMark) {
            cut = true;
            continue;
        }
        int first = 0;
        int last = 0;
        std::size_t i = 0;
        // The limit is tested before each digit, so the value stays below ten million and cannot
        // overflow an int.
        while (i < item.size() && IsDigit(item[i]) && first < 1'000'000) {
            first = first * 10 + (item[i++] - '0');
        }
        // An item that does not start with a digit is skipped, and the rest of the list is still
        // read.
        if (i == 0) {
            continue;
        }
        last = first;
        if (i < item.size() && item[i] == '-') {
            ++i;
            last = 0;
            const std::size_t digits = i;
            while (i < item.size() && IsDigit(item[i]) && last < 1'000'000) {
                last = last * 10 + (item[i++] - '0');
            }
            // A hyphen without digits after it leaves a run of one number: "5-" is 5 to 5.
            if (i == digits) {
                last = first;
            }
        }
        // Contains needs the smaller end first, so "35-1" is stored as 1 to 35.
        runs.emplace_back(std::min(first, last), std::max(first, last));
    }
    return cut;
}

// Latin words after a number that a street gives twice or more ("12 bis", "12 ter").
constexpr std::string_view RepeatWords[] = {"BIS",     "TER",    "QUATER", "QUINQUIES", "SEXIES",
                                            "SEPTIES", "OCTIES", "NOVIES", "DECIES"};

bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Reads a field of house numbers from its start; every step fails rather than skip a byte.
class NumberListReader {
public:
    explicit NumberListReader(std::string_view text) : m_text(text) {}

    // Appends the numbers as it goes, so after a failure the vector may hold some of them. "12/B;
    // 14-16" gives 12, 14 and 16: letters are dropped, and a range adds its two ends without the
    // numbers between.
    bool Read(std::vector<int>& numbers) {
        do {
            SkipBlanks();
            const std::optional<int> first = Number();
            if (!first) {
                return false;
            }
            numbers.push_back(*first);
            SkipBlanks();
            if (Take('-')) {
                SkipBlanks();
                const std::optional<int> last = Number();
                if (!last) {
                    return false;
                }
                numbers.push_back(*last);
                SkipBlanks();
            }
        } while (Take(';'));
        // Anything left over makes the whole field fail, so "12 via Roma" is not read as 12.
        return m_at == m_text.size();
    }

private:
    bool Take(char c) {
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }

    void SkipBlanks() {
        while (m_at < m_text.size() && (m_text[m_at] == ' ' || m_text[m_at] == '\t')) {
            ++m_at;
        }
    }

    // One letter, or a Latin word of repetition, as a whole word.
    bool Suffix() {
        // All the letters are taken before judging, so "12 via" fails instead of passing as 12 V.
        // No letters at all, as after the slash of "12/3", fails too.
        const std::size_t start = m_at;
        while (m_at < m_text.size() && IsAsciiLetter(m_text[m_at])) {
            ++m_at;
        }
        const std::size_t length = m_at - start;
        if (length == 1) {
            return true;
        }
        std::string word;
        for (const char c : m_text.substr(start, length)) {
            word += static_cast<char>(PlainUpperCp1252(static_cast<unsigned char>(c)));
        }
        return std::find(std::begin(RepeatWords), std::end(RepeatWords), word) !=
               std::end(RepeatWords);
    }

    // A number and its letter or word: "12", "12A", "12 A", "12/B", "12 bis".
    std::optional<int> Number() {
        const std::optional<int> n = DigitsAt(m_text, m_at);
        if (!n) {
            return std::nullopt;
        }
        const std::size_t end = m_at;
        SkipBlanks();
        if (Take('/')) {
            SkipBlanks();
            return Suffix() ? n : std::nullopt;
        }
        if (m_at < m_text.size() && IsAsciiLetter(m_text[m_at])) {
            return Suffix() ? n : std::nullopt;
        }
        // No letter followed, so the blanks passed over are given back and the number ends at its
        // last digit.
        m_at = end;
        return n;
    }

    std::string_view m_text;
    std::size_t m_at = 0;
};
} // namespace

bool IsNumberMark(std::string_view word) {
    // Words must come in capitals. The first letter turns most words away before the longer
    // comparison.
    if (word.empty() || (word[0] != 'N' && word[0] != 'C')) {
        return false;
    }
    return word == "N" || word == "N." || word == "NR" || word == "NR." || word == "NUM" ||
           word == "NUM." || word == "N\xBA" || word == "N\xB0" || word == "CIV" ||
           word == "CIV." || word == "CIVICO";
}

bool IsNoHouseNumber(std::string_view word) {
    // Its letters S, N, C in turn, each perhaps followed by a dot.
    constexpr std::string_view Letters = "SNC";
    std::size_t letter = 0;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (letter < Letters.size() &&
            PlainUpperCp1252(static_cast<unsigned char>(word[i])) == Letters[letter]) {
            ++letter;
        } else if (word[i] != '.' || i == 0 || word[i - 1] == '.') {
            return false;
        }
    }
    return letter == Letters.size();
}

// Returns a view into the street, so the street's text must outlive the result. A street without
// the closing word comes back untouched, separators at its end included; one that is only "snc"
// comes back empty.
std::string_view WithoutNoHouseNumber(std::string_view street) {
    const auto trimmed = [](std::string_view text) {
        while (!text.empty() && IsWordSeparator(static_cast<unsigned char>(text.back()))) {
            text.remove_suffix(1);
        }
        return text;
    };
    const auto wordStart = [](std::string_view text) {
        std::size_t start = text.size();
        while (start > 0 && !IsWordSeparator(static_cast<unsigned char>(text[start - 1]))) {
            --start;
        }
        return start;
    };
    std::string_view before = trimmed(street);
    // Most streets end otherwise: looked at no further.
    if (before.empty() || (PlainUpperCp1252(static_cast<unsigned char>(before.back())) != 'C' &&
                           before.back() != '.')) {
        return street;
    }
    std::size_t start = wordStart(before);
    if (!IsNoHouseNumber(before.substr(start))) {
        return street;
    }
    before = trimmed(before.substr(0, start));
    // A number mark before it goes too: "n. snc".
    start = wordStart(before);
    const std::string_view mark = before.substr(start);
    char upper[8];
    // A word longer than the buffer is longer than any mark, so it stays in the street.
    if (!mark.empty() && mark.size() <= sizeof upper) {
        for (std::size_t i = 0; i < mark.size(); ++i) {
            upper[i] = static_cast<char>(PlainUpperCp1252(static_cast<unsigned char>(mark[i])));
        }
        if (IsNumberMark(std::string_view(upper, mark.size()))) {
            before = trimmed(before.substr(0, start));
        }
    }
    return before;
}

std::optional<int> LeadingHouseNumber(std::string_view text) {
    text = TrimBlanks(text);
    std::size_t i = 0;
    // A short mark before the digits ("n. 12", "N°12", "civ. 5") is stepped over.
    while (i < text.size() && !IsDigit(text[i]) && i < 8) {
        ++i;
    }
    // "Via 12" gives none, because VIA is a word and no mark. Text that starts with a digit skips
    // this check.
    if (i > 0 && !IsMarkOnly(text.substr(0, i))) {
        return std::nullopt;
    }
    // What follows the digits is not looked at, so "12/A" gives 12.
    return DigitsAt(text, i);
}

bool HouseNumberRuns::Contains(int number) const {
    // A run covers one parity only: 1-35 among the odd ones says nothing of 12. The cut flags are
    // not consulted, so for a list cut short false means only that the number is not in the runs
    // shown.
    const auto& runs = number % 2 == 0 ? Even : Odd;
    return std::any_of(runs.begin(), runs.end(),
                       [number](const auto& r) { return number >= r.first && number <= r.second; });
}

std::string FormatHouseNumberRuns(const std::vector<std::pair<int, std::string>>& numbers,
                                  std::string_view cap) {
    const std::string odd = RunsOfParity(numbers, cap, 1);
    const std::string even = RunsOfParity(numbers, cap, 0);
    std::string note;
    if (!odd.empty()) {
        note.append(OddLabel).append(" ").append(odd);
    }
    if (!even.empty()) {
        // The separator is written only after an odd part: "disp. 1-7, 11; pari 2-8", or "pari
        // 2-8" alone. A CAP with no numbers gives an empty note.
        note.append(note.empty() ? "" : "; ").append(EvenLabel).append(" ").append(even);
    }
    return note;
}

std::optional<std::vector<int>> ListedHouseNumbers(std::string_view text) {
    std::vector<int> numbers;
    // Numbers read before a failure are dropped with the vector, so a caller gets the whole field
    // or nothing.
    if (!NumberListReader(text).Read(numbers)) {
        return std::nullopt;
    }
    return numbers;
}

HouseNumberRuns ParseHouseNumberRuns(std::string_view note) {
    HouseNumberRuns runs;
    std::size_t pos = 0;
    while (pos <= note.size()) {
        std::size_t end = note.find(';', pos);
        if (end == std::string_view::npos) {
            end = note.size();
        }
        const std::string_view part = TrimBlanks(note.substr(pos, end - pos));
        pos = end + 1;
        if (part.substr(0, OddLabel.size()) == OddLabel) {
            // The list is parsed on the left of the "or", so a second part with the same label is
            // still read when the flag is already set. Parts with neither label are ignored.
            runs.OddCut = ParseRunList(part.substr(OddLabel.size()), runs.Odd) || runs.OddCut;
        } else if (part.substr(0, EvenLabel.size()) == EvenLabel) {
            runs.EvenCut = ParseRunList(part.substr(EvenLabel.size()), runs.Even) || runs.EvenCut;
        }
    }
    return runs;
}
