/*
 * Matches the columns of a list to roles, either by comparing whole name keys or by weighing the
 * words of each header. For the second way a header is cut into raw words, each glued word is
 * split with a vocabulary of known words, and every role then takes the header with the best fit.
 * The vocabulary is built before any header is scored, since it also holds the subjects that
 * several headers share. Roles are served in their order and a column goes to one role at most by
 * search, so the order of the roles changes the result. The rest reads a column the user named and
 * writes lists for messages.
 */
#include "HeaderColumns.h"

#include "NameKey.h"

#include "text/Blanks.h"
#include "text/Cp1252.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <tuple>

namespace {
// Words that say what kind of field a header is, whatever its role.
constexpr std::string_view CodeWords[] = {"CODICE", "COD", "ISTAT", "ID"};
constexpr std::string_view NameWords[] = {"NOME", "DESCRIZIONE", "DENOMINAZIONE", "DESC", "DENOM"};
constexpr std::string_view ShortWords[] = {"SIGLA"};
// One of these words in a header rules it out for every role in FitOf, so "Email comune" is never
// read as the comune.
constexpr std::string_view ChannelWords[] = {"EMAIL", "MAIL", "PEC",      "WEB",
                                             "SITO",  "URL",  "INTERNET", "TELEFONO",
                                             "TEL",   "FAX",  "CELLULARE"};
// These serve the vocabulary only, so that NCIVICO splits into N and CIVICO; FitOf counts them as
// other words and gives them no further meaning.
constexpr std::string_view NumberWords[] = {"N", "NR", "NUM"};
// Little words between the others: "Comune di residenza".
constexpr std::string_view Particles[] = {"DI",  "DEL",   "DELLA", "DELLO", "DELL",
                                          "DEI", "DEGLI", "E",     "ED",    "DA"};
// A glued word read with one unknown part needs a known word at least this long beside it.
constexpr std::size_t LongWord = 6;
// An unknown part of a glued word is a word of its own when at least this long.
constexpr std::size_t ShortestUnknown = 3;
// HeaderSubjects drops a shorter middle, even when several headers share it.
constexpr std::size_t ShortestSubject = 4;
// Longer words are no header's words glued, and are not split.
constexpr std::size_t LongestGlued = 48;

bool In(std::span<const std::string_view> words, std::string_view word) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

// The words a glued word may be made of, longest first.
std::vector<std::string> Vocabulary(std::span<const ColumnMeaning> roles,
                                    std::span<const std::string> subjects) {
    // The set drops words that several lists or roles share, as LOCALITA is shared by the comune
    // and the locality.
    std::set<std::string> words(subjects.begin(), subjects.end());
    for (const auto& list : {std::span<const std::string_view>(CodeWords),
                             std::span<const std::string_view>(NameWords),
                             std::span<const std::string_view>(ShortWords),
                             std::span<const std::string_view>(ChannelWords),
                             std::span<const std::string_view>(NumberWords),
                             std::span<const std::string_view>(Particles)}) {
        words.insert(list.begin(), list.end());
    }
    for (const ColumnMeaning& role : roles) {
        words.insert(role.Words.begin(), role.Words.end());
        words.insert(role.Alone.begin(), role.Alone.end());
    }
    std::vector<std::string> sorted(words.begin(), words.end());
    // SplitWhole and Peel take the first word that fits, so they rely on the longest coming first.
    // Words of equal length keep the set's alphabetical order, which keeps the result the same
    // from run to run.
    std::stable_sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
        return a.size() > b.size();
    });
    return sorted;
}

// A glued word as known words only, or false. Each place is tried once, from the end: a word
// that splits two ways ("EMAIL", "E" and "MAIL") costs no more.
bool SplitWhole(std::string_view key, const std::vector<std::string>& vocabulary,
                std::vector<std::string>& parts) {
    // next[i]: the length of the longest known word at i after which the rest splits; 0 for none.
    std::vector<std::size_t> next(key.size() + 1, 0);
    // For NCIVICO, place 1 gets 6 because CIVICO reaches the end, then place 0 gets 1 because N is
    // followed by a place that splits. Going backwards means that the answer for the rest is known
    // before it is asked for.
    for (std::size_t i = key.size(); i-- > 0;) {
        for (const std::string& w : vocabulary) { // longest first
            if (w.size() <= key.size() - i && key.substr(i, w.size()) == w &&
                (i + w.size() == key.size() || next[i + w.size()] != 0)) {
                next[i] = w.size();
                break;
            }
        }
    }
    if (key.empty() || next[0] == 0) {
        return false;
    }
    // Each step follows the length stored for its place. These are nonzero all along the path,
    // since a word was stored only where the rest splits too, so the loop moves on and ends
    // exactly at the key's end.
    for (std::size_t i = 0; i < key.size(); i += next[i]) {
        parts.emplace_back(key.substr(i, next[i]));
    }
    return true;
}

// The middle is a view into the key given to Peel, so that key must outlive this; the words at
// both ends are copies.
struct Peeled {
    std::vector<std::string> Before;
    std::string_view Middle;
    std::vector<std::string> After;
};

// Known words taken off both ends of a glued word, longest first, leaving its middle. A single
// letter is no word here: "PROVENIENZA" is not PROV, E, N and IENZA.
Peeled Peel(std::string_view key, const std::vector<std::string>& vocabulary) {
    Peeled p;
    const auto take = [&](bool front) {
        for (const std::string& w : vocabulary) {
            // A word must be shorter than what is left of the key, so the middle of a nonempty key
            // never becomes empty.
            if (w.size() > 1 && w.size() < key.size() &&
                (front ? key.substr(0, w.size()) == w : key.substr(key.size() - w.size()) == w)) {
                (front ? p.Before : p.After).emplace_back(w);
                key = front ? key.substr(w.size()) : key.substr(0, key.size() - w.size());
                return true;
            }
        }
        return false;
    };
    // The front is peeled until nothing more fits, and only then the back, so a word that could
    // come off either end is counted as standing before the middle.
    while (take(true)) {
    }
    while (take(false)) {
    }
    p.Middle = key;
    // Words come off the back from the outermost inwards; reversing them restores the order in
    // which they are read.
    std::reverse(p.After.begin(), p.After.end());
    return p;
}

// Adds the words of one key: split wholly into known words if possible, else peeled around one
// unknown middle, else the key as it stands. At least one word is added whichever way is taken, so
// an unknown word still counts against a header in FitOf.
void AddGlued(std::string_view key, const std::vector<std::string>& vocabulary,
              std::vector<std::string>& words) {
    const std::size_t mark = words.size();
    if (key.size() > LongestGlued) {
        words.emplace_back(key);
        return;
    }
    if (SplitWhole(key, vocabulary, words)) {
        return;
    }
    words.resize(mark);
    const Peeled p = Peel(key, vocabulary);
    const auto isLong = [](const std::string& w) { return w.size() >= LongWord; };
    // INDIRIZZOCLIENTE becomes INDIRIZZO and CLIENTE, as the known word has nine letters and the
    // middle seven. PROVENIENZA peels to PROV and ENIENZA, but PROV has only four letters, so the
    // word stays whole and is not taken for a province.
    if (p.Middle.size() >= ShortestUnknown &&
        (std::any_of(p.Before.begin(), p.Before.end(), isLong) ||
         std::any_of(p.After.begin(), p.After.end(), isLong))) {
        words.insert(words.end(), p.Before.begin(), p.Before.end());
        words.emplace_back(p.Middle);
        words.insert(words.end(), p.After.begin(), p.After.end());
        return;
    }
    words.emplace_back(key);
}

// A byte is a small letter when the upper-case table changes it, which covers accented letters as
// well as a to z.
bool IsLower(unsigned char c) {
    return Cp1252UpperTable()[c] != c;
}

// A zero in the name key table marks a byte that RawWords cuts at; what is left, without the
// digits, counts as a letter.
bool IsLetter(unsigned char c) {
    return NameKeyTable()[c] != 0 && !IsDigit(static_cast<char>(c));
}

struct RawWord {
    std::string Key;
    bool Dotted = false; // a dot follows it
};

// The header cut into words at marks, at a small letter before a capital, at the last capital
// of a run before small letters ("CAPResidenza") and between letters and digits.
std::vector<RawWord> RawWords(std::string_view header) {
    std::vector<RawWord> words;
    // Holds the header's own bytes, not key letters, because the cuts depend on small and capital
    // letters; finish makes the key once the word is complete.
    std::string word;
    const auto finish = [&](bool dotted) {
        if (!word.empty()) {
            words.push_back({NameKey(word), dotted});
            word.clear();
        }
    };
    for (std::size_t i = 0; i < header.size(); ++i) {
        const auto c = static_cast<unsigned char>(header[i]);
        if (NameKeyTable()[c] == 0) {
            // The dot closes the word before it. In "C. A. P." the blank that follows then finds
            // nothing to close, so the dot stays recorded and the letters can still be joined.
            finish(c == '.');
            continue;
        }
        if (!word.empty()) {
            const auto before = static_cast<unsigned char>(word.back());
            const bool next = i + 1 < header.size();
            const auto after = next ? static_cast<unsigned char>(header[i + 1]) : 0;
            // The current byte is not yet in the word, so a cut falls before it. In "nomeComune"
            // the C follows a small letter; in "CAPResidenza" the R follows a capital and comes
            // before a small letter, which leaves CAP whole.
            const bool camel = IsLetter(before) && IsLetter(c) && IsLower(before) && !IsLower(c);
            const bool capsRun = IsLetter(before) && !IsLower(before) && IsLetter(c) &&
                                 !IsLower(c) && next && IsLetter(after) && IsLower(after);
            const bool digits = IsDigit(static_cast<char>(before)) != IsDigit(header[i]);
            if (camel || capsRun || digits) {
                finish(false);
            }
        }
        word += static_cast<char>(c);
    }
    finish(false);
    // Letters each followed by a dot are one word: "C.A.P.", "c.a.p".
    std::vector<RawWord> joined;
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::size_t end = i;
        // Each letter after the first needs a dot on the one before it, but the last needs none of
        // its own: "c.a.p" joins as well as "C.A.P.". A longer word ends the run.
        while (end < words.size() && words[end].Key.size() == 1 &&
               (end == i || words[end - 1].Dotted)) {
            ++end;
        }
        // A single letter alone is left as it is, like the N of "N. Civico".
        if (end - i >= 2) {
            RawWord letters;
            for (std::size_t j = i; j < end; ++j) {
                letters.Key += words[j].Key;
            }
            letters.Dotted = words[end - 1].Dotted;
            joined.push_back(std::move(letters));
            // The loop's own step then moves to the first word after the joined ones.
            i = end - 1;
        } else {
            joined.push_back(std::move(words[i]));
        }
    }
    return joined;
}

// How well a header fits a role, lower is better; none when it does not.
using Fit = std::tuple<int, std::size_t, std::size_t>;

// Compared in order: the short form's place, the rank of the role's word, the number of other
// words. A difference in an earlier part outweighs the later ones, however large they are.
std::optional<Fit> FitOf(const std::vector<std::string>& words, const ColumnMeaning& role) {
    std::size_t counted = 0;
    bool code = false;
    bool shortForm = false;
    bool name = false;
    for (const std::string& w : words) {
        if (In(ChannelWords, w)) {
            return std::nullopt;
        }
        code = code || In(CodeWords, w);
        shortForm = shortForm || In(ShortWords, w);
        name = name || In(NameWords, w);
        counted += In(Particles, w) ? 0 : 1;
    }
    // "Codice comune" is refused for the comune, while "Codice postale" is accepted for the CAP,
    // whose role allows codes.
    if (code && !role.Code) {
        return std::nullopt;
    }
    std::size_t rank = NoColumn;
    // The rank follows the role's list, not the header: "Località o comune" ranks 0 for the
    // comune, since COMUNE is looked for first.
    for (std::size_t i = 0; i < role.Words.size() && rank == NoColumn; ++i) {
        if (std::find(words.begin(), words.end(), role.Words[i]) != words.end()) {
            rank = i;
        }
    }
    for (std::size_t i = 0; i < role.Alone.size() && rank == NoColumn; ++i) {
        if (counted == 1 && std::find(words.begin(), words.end(), role.Alone[i]) != words.end()) {
            // Words that count only alone rank behind all the role's ordinary words, so for the
            // house number "Civico" beats "Numero".
            rank = role.Words.size() + i;
        }
    }
    if (rank == NoColumn) {
        return std::nullopt;
    }
    // For the province, "Sigla provincia" gives 0, "Provincia" 1 and "Nome provincia" 2. A role
    // without a short form gets 0 for every header, so this part decides nothing there.
    const int form = !role.ShortForm ? 0 : shortForm ? 0 : name ? 2 : 1;
    // The matched word itself is taken off the count: "Comune" gives 0 and "Comune di residenza"
    // gives 1, as DI was not counted.
    return Fit{form, rank, counted - 1};
}

// The order in these lists is the rank that FitOf gives, so moving a word changes which header
// wins.
constexpr std::string_view ComuneWords[] = {"COMUNE", "CITTA", "LOCALITA"};
constexpr std::string_view ProvinceWords[] = {"PROVINCIA", "PROV"};
constexpr std::string_view CapWords[] = {"CAP", "POSTALE"};
constexpr std::string_view StreetWords[] = {"INDIRIZZO", "VIA", "ADDRESS"};
constexpr std::string_view NumberRoleWords[] = {"CIVICO"};
constexpr std::string_view NumberAlone[] = {"NUMERO"};
// LOCALITA is also a word of the comune, which is served earlier: in a list with "Comune" and
// "Località" the comune takes the first, and the second is left for this role.
constexpr std::string_view LocalityWords[] = {"LOCALITA", "FRAZIONE"};
// The entries must stand in the order of AddressColumn, because a role's place here is its index
// in the columns found. An entry left out would still compile and leave an empty role at the end.
constexpr std::array<ColumnMeaning, AddressColumnCount> AddressMeanings{{
    {"comune", ComuneWords},
    {"province", ProvinceWords, {}, false, true},
    {"CAP", CapWords, {}, true},
    {"street", StreetWords},
    {"house number", NumberRoleWords, NumberAlone},
    {"locality", LocalityWords},
}};
} // namespace

std::vector<std::size_t> FindColumns(const std::vector<std::string>& headers,
                                     std::span<const ColumnRole> roles) {
    std::vector<std::string> keys;
    keys.reserve(headers.size());
    for (const std::string& h : headers) {
        keys.push_back(NameKey(h));
    }
    std::vector<std::size_t> columns(roles.size(), NoColumn);
    std::vector<bool> taken(keys.size(), false);
    for (std::size_t role = 0; role < roles.size(); ++role) {
        // Keys are the outer loop, so a more specific key wins even when its header stands further
        // right than that of a later key. Among equal headers the leftmost free one is taken.
        for (const std::string_view key : roles[role].Keys) {
            for (std::size_t i = 0; i < keys.size() && columns[role] == NoColumn; ++i) {
                if (!taken[i] && keys[i] == key) {
                    columns[role] = i;
                    taken[i] = true;
                }
            }
        }
    }
    return columns;
}

namespace {
// Takes a finished vocabulary, so that a caller with many headers builds it once.
std::vector<std::string> WordsOf(std::string_view header,
                                 const std::vector<std::string>& vocabulary) {
    std::vector<std::string> words;
    for (const RawWord& raw : RawWords(header)) {
        AddGlued(raw.Key, vocabulary, words);
    }
    return words;
}
} // namespace

std::vector<std::string> HeaderWords(std::string_view header, std::span<const ColumnMeaning> roles,
                                     std::span<const std::string> subjects) {
    return WordsOf(header, Vocabulary(roles, subjects));
}

std::vector<std::string> HeaderSubjects(const std::vector<std::string>& headers,
                                        std::span<const ColumnMeaning> roles) {
    // Built without subjects, as these are what is being looked for.
    const std::vector<std::string> vocabulary = Vocabulary(roles, {});
    // Keeps the headers where each middle was seen, not a count, so a word that occurs twice in
    // one header does not become a subject.
    std::map<std::string, std::set<std::size_t>> headersOf;
    for (std::size_t h = 0; h < headers.size(); ++h) {
        for (const RawWord& raw : RawWords(headers[h])) {
            std::vector<std::string> parts;
            if (raw.Key.size() > LongestGlued || SplitWhole(raw.Key, vocabulary, parts)) {
                continue;
            }
            const Peeled p = Peel(raw.Key, vocabulary);
            // A middle shorter than the key shows that a known word came off. CAPSCUOLA and
            // CODICESCUOLA both leave SCUOLA, which makes it a subject; CAPSCUOLA then splits
            // whole, though CAP alone is too short to show the join in AddGlued.
            if (p.Middle.size() >= ShortestSubject && p.Middle.size() < raw.Key.size()) {
                headersOf[std::string(p.Middle)].insert(h);
            }
        }
    }
    std::vector<std::string> subjects;
    for (const auto& [word, where] : headersOf) {
        if (where.size() >= 2) {
            subjects.push_back(word);
        }
    }
    return subjects;
}

ColumnsByMeaning FindColumnsByMeaning(const std::vector<std::string>& headers,
                                      std::span<const ColumnMeaning> roles,
                                      std::span<const std::size_t> given) {
    // All headers are searched for subjects before any is split, since a subject seen in a later
    // header can help to split an earlier one.
    const std::vector<std::string> vocabulary = Vocabulary(roles, HeaderSubjects(headers, roles));
    std::vector<std::vector<std::string>> words;
    words.reserve(headers.size());
    for (const std::string& h : headers) {
        words.push_back(WordsOf(h, vocabulary));
    }
    ColumnsByMeaning found;
    found.Columns.assign(roles.size(), NoColumn);
    std::vector<bool> taken(headers.size(), false);
    // Given columns are marked as taken before the search starts, so an early role cannot take the
    // column given for a later one. NoColumn and other numbers past the headers are passed over,
    // and the span may be shorter than the roles.
    for (std::size_t role = 0; role < roles.size() && role < given.size(); ++role) {
        if (given[role] < headers.size()) {
            found.Columns[role] = given[role];
            taken[given[role]] = true;
        }
    }
    for (std::size_t role = 0; role < roles.size(); ++role) {
        if (found.Columns[role] != NoColumn) {
            continue;
        }
        std::optional<Fit> best;
        std::size_t column = NoColumn;
        std::size_t tied = NoColumn;
        for (std::size_t i = 0; i < headers.size(); ++i) {
            if (taken[i]) {
                continue;
            }
            const std::optional<Fit> fit = FitOf(words[i], roles[role]);
            if (!fit) {
                continue;
            }
            // A better fit later on clears a tie. With "Comune di nascita", "Comune di residenza"
            // and "Comune", the first two tie with one other word each, then the third wins with
            // none.
            if (!best || *fit < *best) {
                best = fit;
                column = i;
                tied = NoColumn;
            } else if (*fit == *best && tied == NoColumn) {
                tied = i;
            }
        }
        if (tied != NoColumn) {
            found.Tied = ColumnsByMeaning::Tie{role, column, tied};
            // Columns of earlier roles and given ones stay filled in; the tied role and the later
            // ones that were not given keep NoColumn.
            return found;
        }
        if (column != NoColumn) {
            found.Columns[role] = column;
            taken[column] = true;
        }
    }
    return found;
}

std::optional<std::size_t> NamedColumn(const std::vector<std::string>& headers,
                                       std::string_view named, std::string* error) {
    const std::string_view text = TrimBlanks(named);
    // Text of digits alone is read as a column number, never as a header's name. On failure *error
    // is written without a check, so the pointer must not be null.
    if (!text.empty() && AllDigits(text)) {
        std::size_t number = 0;
        // Reading at most nine digits keeps the number from overflowing. The length is tested
        // again below, since 1234567890 would otherwise pass as 123456789.
        for (const char c : text.substr(0, 9)) {
            number = number * 10 + static_cast<std::size_t>(c - '0');
        }
        if (text.size() <= 9 && number >= 1 && number <= headers.size()) {
            return number - 1;
        }
        *error = "the list has no column " + std::string(text) + ": its " +
                 std::to_string(headers.size()) + " columns are " + HeaderList(headers);
        return std::nullopt;
    }
    const std::string key = NameKey(text);
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < headers.size(); ++i) {
        // A name made only of marks has an empty key; without this test it would match headers
        // that are blank or hold only marks.
        if (!key.empty() && NameKey(headers[i]) == key) {
            if (found) {
                *error = "the list has several columns named \"" + Cp1252ToUtf8(text) + "\" (" +
                         std::to_string(*found + 1) + " and " + std::to_string(i + 1) +
                         "): give its number instead";
                return std::nullopt;
            }
            found = i;
        }
    }
    if (!found) {
        *error = "the list has no column \"" + Cp1252ToUtf8(text) + "\": the header has " +
                 HeaderList(headers);
    }
    return found;
}

std::string KeyList(std::span<const std::string_view> keys) {
    std::string text;
    for (const std::string_view key : keys) {
        text.append(text.empty() ? "" : ", ").append(key);
    }
    return text;
}

namespace {
// Works for both role types, as it needs only their Name. The columns must have an entry for each
// role, and each one other than NoColumn must be an index into the headers.
template <class Role>
void AddUsed(const std::vector<std::string>& headers, std::span<const Role> roles,
             const std::vector<std::size_t>& columns, std::vector<std::string>& used) {
    for (std::size_t role = 0; role < roles.size(); ++role) {
        if (columns[role] != NoColumn) {
            used.push_back(std::string(roles[role].Name) + ": " +
                           Cp1252ToUtf8(headers[columns[role]]));
        }
    }
}
} // namespace

void AddColumnsUsed(const std::vector<std::string>& headers, std::span<const ColumnRole> roles,
                    const std::vector<std::size_t>& columns, std::vector<std::string>& used) {
    AddUsed(headers, roles, columns, used);
}

void AddColumnsUsed(const std::vector<std::string>& headers, std::span<const ColumnMeaning> roles,
                    const std::vector<std::size_t>& columns, std::vector<std::string>& used) {
    AddUsed(headers, roles, columns, used);
}

std::string HeaderList(const std::vector<std::string>& headers) {
    std::string text;
    for (const std::string& h : headers) {
        text += (text.empty() ? "" : ", ") + Cp1252ToUtf8(h);
    }
    return text;
}

// The span refers to a constant table, so it stays valid for the whole run.
std::span<const ColumnMeaning> AddressColumnMeanings() {
    return AddressMeanings;
}
