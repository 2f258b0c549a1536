/*
 * Splits street names into a designation and a name, and joins them from separate columns, over
 * two constant tables of designation spellings and little words. Text is first tidied to upper
 * case, then a spelling is matched at its start, then a leading article moves to the designation,
 * and last the name's parentheses are removed so that the place text can be parsed back. Single
 * address words take a quicker way, through an index of short forms built from the same spellings
 * at compile time.
 */
#include "StreetNames.h"

#include "NameKey.h"

#include "text/Cp1252.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {
// Named because four rows below share it; \xC0 is the cp1252 byte for an accented capital A, so
// the table's texts compare byte for byte with cp1252 input.
constexpr std::string_view Localita = "LOCALIT\xC0";

// Spellings of designations as they start a street name, with the designation written for
// each. Abbreviations are written out; a final accent written as an apostrophe becomes the
// accented letter, since an apostrophe ending a designation joins it to the name.
constexpr DesignationSpelling Spellings[] = {
    {"ALZ", "ALZAIA", SpellingUse::Code},
    {"ALZAIA", "ALZAIA", SpellingUse::Written},
    {"ANDRONA", "ANDRONA", SpellingUse::Written},
    {"ANGIPORTO", "ANGIPORTO", SpellingUse::Written},
    {"ARCO", "ARCO", SpellingUse::Written},
    {"BALUARDO", "BALUARDO", SpellingUse::Written},
    {"BANCHINA", "BANCHINA", SpellingUse::Written},
    {"BASTIONI", "BASTIONI", SpellingUse::Written},
    {"BELVEDERE", "BELVEDERE", SpellingUse::Written},
    {"BNI", "BASTIONI", SpellingUse::Code},
    {"BORGATA", "BORGATA", SpellingUse::Written},
    {"BORGO", "BORGO", SpellingUse::Written},
    {"BST", "BASTIONI", SpellingUse::Code},
    {"C.SO", "CORSO", SpellingUse::Written},
    {"CALATA", "CALATA", SpellingUse::Written},
    {"CALLE", "CALLE", SpellingUse::Written},
    {"CALLESELLA", "CALLESELLA", SpellingUse::Written},
    {"CAMPIELLO", "CAMPIELLO", SpellingUse::Written},
    {"CAMPO", "CAMPO", SpellingUse::Written},
    {"CHIASSO", "CHIASSO", SpellingUse::Written},
    {"CIRCONVALLAZIONE", "CIRCONVALLAZIONE", SpellingUse::Written},
    {"CONTRA'", "CONTR\xC0", SpellingUse::Written},
    {"CONTRADA", "CONTRADA", SpellingUse::Written},
    {"CONTR\xC0", "CONTR\xC0", SpellingUse::Written},
    {"CORSO", "CORSO", SpellingUse::Written},
    {"CORTE", "CORTE", SpellingUse::Written},
    {"CORTILE", "CORTILE", SpellingUse::Written},
    {"CSO", "CORSO", SpellingUse::Loose},
    {"CUPA", "CUPA", SpellingUse::Written},
    {"DISCESA", "DISCESA", SpellingUse::Written},
    {"FONDAMENTA", "FONDAMENTA", SpellingUse::Written},
    {"FR.", "FRAZIONE", SpellingUse::Loose},
    {"FRAZ", "FRAZIONE", SpellingUse::Loose},
    {"FRAZ.", "FRAZIONE", SpellingUse::Written},
    {"FRAZIONE", "FRAZIONE", SpellingUse::Written},
    {"GALL.", "GALLERIA", SpellingUse::Loose},
    {"GALLERIA", "GALLERIA", SpellingUse::Written},
    {"GIARDINI", "GIARDINI", SpellingUse::Written},
    {"GIARDINO", "GIARDINO", SpellingUse::Written},
    {"GLL", "GALLERIA", SpellingUse::Code},
    {"GNO", "GIARDINO", SpellingUse::Code},
    {"L.GO", "LARGO", SpellingUse::Written},
    {"LARGHETTO", "LARGHETTO", SpellingUse::Written},
    {"LARGO", "LARGO", SpellingUse::Written},
    {"LGO", "LARGO", SpellingUse::Loose},
    {"LISTA", "LISTA", SpellingUse::Written},
    {"LOC", Localita, SpellingUse::Loose},
    {"LOC.", Localita, SpellingUse::Written},
    {"LOCALITA'", Localita, SpellingUse::Written},
    {Localita, Localita, SpellingUse::Written},
    {"LUNG.", "LUNGOMARE", SpellingUse::Loose},
    {"LUNGADIGE", "LUNGADIGE", SpellingUse::Written},
    {"LUNGARNO", "LUNGARNO", SpellingUse::Written},
    {"LUNGOLAGO", "LUNGOLAGO", SpellingUse::Written},
    {"LUNGOMARE", "LUNGOMARE", SpellingUse::Written},
    {"LUNGOTEVERE", "LUNGOTEVERE", SpellingUse::Written},
    {"MOLO", "MOLO", SpellingUse::Written},
    {"MURA", "MURA", SpellingUse::Written},
    {"P", "PIAZZA", SpellingUse::Loose},
    {"P.", "PIAZZA", SpellingUse::Loose},
    {"P.LE", "PIAZZALE", SpellingUse::Written},
    {"P.TTA", "PIAZZETTA", SpellingUse::Written},
    {"P.ZA", "PIAZZA", SpellingUse::Written},
    {"P.ZZ", "PIAZZA", SpellingUse::Loose},
    {"P.ZZA", "PIAZZA", SpellingUse::Written},
    {"PARCO", "PARCO", SpellingUse::Written},
    {"PAS", "PASSAGGIO", SpellingUse::Code},
    {"PASSAGGIO", "PASSAGGIO", SpellingUse::Written},
    {"PASSEGGIATA", "PASSEGGIATA", SpellingUse::Written},
    {"PCO", "PARCO", SpellingUse::Code},
    {"PIAZ.", "PIAZZA", SpellingUse::Loose},
    {"PIAZZA", "PIAZZA", SpellingUse::Written},
    {"PIAZZALE", "PIAZZALE", SpellingUse::Written},
    {"PIAZZETTA", "PIAZZETTA", SpellingUse::Written},
    {"PISCINA", "PISCINA", SpellingUse::Written},
    {"PLE", "PIAZZALE", SpellingUse::Loose},
    {"PONTE", "PONTE", SpellingUse::Written},
    {"PORTICO", "PORTICO", SpellingUse::Written},
    {"PTA", "PIAZZETTA", SpellingUse::Code},
    {"PTTA", "PIAZZETTA", SpellingUse::Loose},
    {"PZA", "PIAZZA", SpellingUse::Loose},
    {"PZZA", "PIAZZA", SpellingUse::Loose},
    {"RAMO", "RAMO", SpellingUse::Written},
    {"RAMPA", "RAMPA", SpellingUse::Written},
    {"RAMPE", "RAMPE", SpellingUse::Written},
    {"RIO TERA'", "RIO TER\xC0", SpellingUse::Written},
    {"RIO TER\xC0", "RIO TER\xC0", SpellingUse::Written},
    {"RIP", "RIPA", SpellingUse::Code},
    {"RIPA", "RIPA", SpellingUse::Written},
    {"RIVA", "RIVA", SpellingUse::Written},
    {"ROTATORIA", "ROTATORIA", SpellingUse::Written},
    {"ROTONDA", "ROTONDA", SpellingUse::Written},
    {"RUGA", "RUGA", SpellingUse::Written},
    {"SAL.", "SALITA", SpellingUse::Loose},
    {"SALITA", "SALITA", SpellingUse::Written},
    {"SALIZADA", "SALIZADA", SpellingUse::Written},
    {"SALIZZADA", "SALIZZADA", SpellingUse::Written},
    {"SCALEA", "SCALEA", SpellingUse::Written},
    {"SCALINATA", "SCALINATA", SpellingUse::Written},
    {"SCESA", "SCESA", SpellingUse::Written},
    {"SDA", "STRADA", SpellingUse::Code},
    {"SENTIERO", "SENTIERO", SpellingUse::Written},
    {"SITO", "SITO", SpellingUse::Written},
    {"SOTOPORTEGO", "SOTOPORTEGO", SpellingUse::Written},
    {"SOTTOPASSAGGIO", "SOTTOPASSAGGIO", SpellingUse::Written},
    {"SOTTOPORTICO", "SOTTOPORTICO", SpellingUse::Written},
    {"SPIANATA", "SPIANATA", SpellingUse::Written},
    {"STO", "SITO", SpellingUse::Code},
    {"STR", "STRADA", SpellingUse::Loose},
    {"STR.", "STRADA", SpellingUse::Written},
    {"STRADA", "STRADA", SpellingUse::Written},
    {"STRADA COMUNALE", "STRADA COMUNALE", SpellingUse::Written},
    {"STRADA PRIVATA", "STRADA PRIVATA", SpellingUse::Written},
    {"STRADA PROVINCIALE", "STRADA PROVINCIALE", SpellingUse::Written},
    {"STRADA STATALE", "STRADA STATALE", SpellingUse::Written},
    {"STRADA VICINALE", "STRADA VICINALE", SpellingUse::Written},
    {"STRADELLA", "STRADELLA", SpellingUse::Written},
    {"STRADELLO", "STRADELLO", SpellingUse::Written},
    {"STRADONE", "STRADONE", SpellingUse::Written},
    {"TRAV.", "TRAVERSA", SpellingUse::Loose},
    {"TRAVERSA", "TRAVERSA", SpellingUse::Written},
    {"V", "VIA", SpellingUse::Loose},
    {"V.", "VIA", SpellingUse::Loose},
    {"V.LE", "VIALE", SpellingUse::Written},
    {"V.LO", "VICOLO", SpellingUse::Written},
    {"VIA", "VIA", SpellingUse::Written},
    {"VIA PRIVATA", "VIA PRIVATA", SpellingUse::Written},
    {"VIALE", "VIALE", SpellingUse::Written},
    {"VIALETTO", "VIALETTO", SpellingUse::Written},
    {"VIC.", "VICOLO", SpellingUse::Loose},
    {"VICO", "VICO", SpellingUse::Written},
    {"VICOLETTO", "VICOLETTO", SpellingUse::Written},
    {"VICOLO", "VICOLO", SpellingUse::Written},
    {"VILLAGGIO", "VILLAGGIO", SpellingUse::Written},
    {"VIOTTOLO", "VIOTTOLO", SpellingUse::Written},
    {"VL.", "VIALE", SpellingUse::Loose},
    {"VLE", "VIALE", SpellingUse::Loose},
    {"VLO", "VICOLO", SpellingUse::Loose},
    {"VOLTONE", "VOLTONE", SpellingUse::Written},
};

// The little words of Italian names, articles and prepositions, in one list. An article may
// belong to the designation (VIA DEL, PIAZZA DELL'; one ending in an apostrophe is elided and
// joins the next word); a particle is one a name may have or leave out when matched by its
// words. A lone vowel is no particle: it is more likely a first name's initial ("A. Cassini").
struct LittleWord {
    // Upper case, with the apostrophe kept on elided forms: TakeArticle tells by that last byte
    // whether a blank must follow.
    std::string_view Written;
    bool Article;  // may stand between a designation and a name
    bool Particle; // a name may have it or leave it out
};
constexpr LittleWord LittleWords[] = {
    {"AD", false, true},    {"AGLI", true, true},   {"AI", true, true},     {"AL", true, true},
    {"ALL'", true, false},  {"ALLA", true, true},   {"ALLE", true, true},   {"ALLO", true, false},
    {"D'", false, true},    {"DA", true, true},     {"DAGLI", true, false}, {"DAI", true, false},
    {"DAL", true, true},    {"DALL'", true, false}, {"DALLA", true, false}, {"DALLE", true, false},
    {"DALLO", true, false}, {"DE", false, true},    {"DEGLI", true, true},  {"DEI", true, true},
    {"DEL", true, true},    {"DELL'", true, true},  {"DELLA", true, true},  {"DELLE", true, true},
    {"DELLO", true, true},  {"DI", true, true},     {"GLI", false, true},   {"IL", false, true},
    {"IN", false, true},    {"L'", false, true},    {"LA", false, true},    {"LE", false, true},
    {"LO", false, true},    {"SU", false, true},    {"SUL", false, true},   {"SULLA", false, true},
};

// Works out to 5 (DELLA, DAGLI, DELL'). IsArticle and IsParticleKey turn longer words away by it
// before they scan the table, so it has to be computed from the rows and not fixed by hand.
constexpr std::size_t LongestLittleWord = [] {
    std::size_t longest = 0;
    for (const LittleWord& w : LittleWords) {
        longest = std::max(longest, w.Written.size());
    }
    return longest;
}();

// A spelling that ends in a mark needs no blank after it: "STR.NUOVA" still starts with the
// designation "STR.".
bool EndsWithMark(std::string_view s) {
    return !s.empty() && (s.back() == '.' || s.back() == '\'');
}

std::string_view SkipSpaces(std::string_view s) {
    while (!s.empty() && s.front() == ' ') {
        s.remove_prefix(1);
    }
    return s;
}

// A name's own parenthesised parts become parts after a dash ("ROMA (TRATTO PEDONALE)" gives
// "ROMA - TRATTO PEDONALE"): in the row, the first "(" has to open the designation.
std::string WithoutParentheses(const std::string& text) {
    if (text.find_first_of("()") == std::string::npos) {
        return text;
    }
    std::string out;
    std::size_t start = 0;
    // The bound is inclusive because a text ending in ")" leaves start equal to its size; that
    // last pass yields an empty part. When no parenthesis is left, end becomes the size and start
    // goes one past it, which ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("()", start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string_view part = std::string_view(text).substr(start, end - start);
        while (!part.empty() && part.front() == ' ') {
            part.remove_prefix(1);
        }
        while (!part.empty() && part.back() == ' ') {
            part.remove_suffix(1);
        }
        // Empty parts, as between ")" and "(" or after a closing ")", are dropped so that no dash
        // stands without text on both sides.
        if (!part.empty()) {
            out.append(out.empty() ? "" : " - ").append(part);
        }
        start = end + 1;
    }
    return out;
}

// Moves a leading article of rest onto designation when a name follows it.
void TakeArticle(std::string& designation, std::string_view& rest) {
    std::string_view best;
    for (const LittleWord& w : LittleWords) {
        const std::string_view a = w.Written;
        if (!w.Article || rest.substr(0, a.size()) != a || a.size() <= best.size()) {
            continue;
        }
        const std::string_view after = rest.substr(a.size());
        const bool elided = a.back() == '\'';
        // An article is taken only if it leaves a name behind: "DEL" alone stays the name. A plain
        // article needs a blank after it, which keeps "DALMAZIA" from losing its "DAL"; an elided
        // one may touch the next word.
        if (elided ? !SkipSpaces(after).empty() : (after.size() > 1 && after.front() == ' ')) {
            best = a;
        }
    }
    if (!best.empty()) {
        designation += ' ';
        designation += best;
        rest = SkipSpaces(rest.substr(best.size()));
    }
}

// A word of up to seven bytes and its length in one number, so that a word is matched against
// the short forms by comparing numbers: an address's first word is looked up for every row.
constexpr std::uint64_t PackedWord(std::string_view word) {
    std::uint64_t packed = word.size();
    for (std::size_t i = 0; i < word.size(); ++i) {
        packed |= std::uint64_t{static_cast<unsigned char>(word[i])} << (8 * (i + 1));
    }
    return packed;
}

// The limit of 6 must agree with the one in AbbreviatedDesignation, and stay within the seven
// bytes PackedWord can hold. "V.LE" qualifies; "VIA" is its own designation, "CONTRA'" is too long
// and "ALZ" is a code, so these do not.
constexpr bool IsShortForm(const DesignationSpelling& s) {
    return s.Text != s.Designation && s.Text.size() <= 6 && s.Use != SpellingUse::Code;
}

// The short forms an address may start with, each with its designation as a name key reads it,
// sorted by their packed words; made when the program is compiled.
struct ShortForm {
    // Key has no terminator to rely on: KeyLength says how much of it counts. A designation whose
    // key outgrew the 24 bytes would stop the build, since the table is filled in a constant
    // expression.
    std::uint64_t Packed = 0;
    char Key[24] = {};
    std::size_t KeyLength = 0;
};

// Counted in a pass of its own because the array's size must be a constant before the array can be
// filled. Both passes use IsShortForm, so the count and the rows filled agree.
constexpr std::size_t ShortFormCount = [] {
    std::size_t n = 0;
    for (const DesignationSpelling& s : Spellings) {
        n += IsShortForm(s) ? 1 : 0;
    }
    return n;
}();

constexpr std::array<ShortForm, ShortFormCount> ShortForms = [] {
    std::array<ShortForm, ShortFormCount> forms{};
    std::size_t n = 0;
    for (const DesignationSpelling& s : Spellings) {
        if (!IsShortForm(s)) {
            continue;
        }
        ShortForm& f = forms[n++];
        f.Packed = PackedWord(s.Text);
        for (const char c : s.Designation) {
            // The same byte table as for name keys, so the stored text can be compared with keys
            // directly; blanks and marks map to 0 and are skipped.
            if (const unsigned char k = namekey::Table[static_cast<unsigned char>(c)]) {
                f.Key[f.KeyLength++] = static_cast<char>(k);
            }
        }
    }
    // AbbreviatedDesignation's binary search depends on this order. It is numeric and not
    // alphabetical, as a word's last letter weighs most.
    std::sort(forms.begin(), forms.end(),
              [](const ShortForm& a, const ShortForm& b) { return a.Packed < b.Packed; });
    return forms;
}();

// Comes to 9 at present, from PIAZZETTA and LUNGOMARE.
constexpr std::size_t LongestShortFormKey = [] {
    std::size_t longest = 0;
    for (const ShortForm& f : ShortForms) {
        longest = std::max(longest, f.KeyLength);
    }
    return longest;
}();
} // namespace

// Expects tidied upper-case text, since spellings are compared byte by byte. The result points
// into the constant table, so it stays valid and is not to be freed; it is null when no spelling
// fits, and *length is then left as it was.
const DesignationSpelling* FindDesignation(std::string_view text, std::size_t* length,
                                           bool looseToo) {
    const DesignationSpelling* best = nullptr;
    for (const DesignationSpelling& s : Spellings) {
        // looseToo lets in the Loose and the Code spellings alike; without it only the Written
        // ones count.
        if ((s.Use != SpellingUse::Written && !looseToo) ||
            text.substr(0, s.Text.size()) != s.Text) {
            continue;
        }
        // Keeps VIA from matching "VIALE ROMA", where an L follows. The index is in range: the
        // text begins with the spelling and, past the first test, is longer than it.
        const bool wordEnds =
            text.size() == s.Text.size() || text[s.Text.size()] == ' ' || EndsWithMark(s.Text);
        // The longest spelling wins whatever the table's order: "VIA PRIVATA ROMA" fits both VIA
        // and VIA PRIVATA, and taking the shorter would push PRIVATA into the name.
        if (wordEnds && (best == nullptr || s.Text.size() > best->Text.size())) {
            best = &s;
        }
    }
    if (best != nullptr) {
        *length = best->Text.size();
    }
    return best;
}

// The whole word has to be a short form, in upper case and with its dots: "V.LE" gives VIALE,
// while "VIALE" gives none because it is no abbreviation. The view returned points into ShortForms
// and so stays valid.
std::optional<std::string_view> AbbreviatedDesignation(std::string_view word) {
    if (word.empty() || word.size() > 6) {
        return std::nullopt;
    }
    const std::uint64_t packed = PackedWord(word);
    const auto found =
        std::lower_bound(ShortForms.begin(), ShortForms.end(), packed,
                         [](const ShortForm& f, std::uint64_t p) { return f.Packed < p; });
    // lower_bound gives the first entry not below the packed word, which may be another word or
    // the end, so equality is still to be checked.
    if (found == ShortForms.end() || found->Packed != packed) {
        return std::nullopt;
    }
    return std::string_view(found->Key, found->KeyLength);
}

std::size_t LongestAbbreviatedDesignation() {
    return LongestShortFormKey;
}

// Designations come in the order of their first spelling, not alphabetically: "C.SO" brings CORSO
// in ahead of CALATA. Several spellings share one designation, hence the search before each
// addition.
std::vector<std::string_view> StreetDesignations() {
    std::vector<std::string_view> out;
    for (const DesignationSpelling& s : Spellings) {
        if (std::find(out.begin(), out.end(), s.Designation) == out.end()) {
            out.push_back(s.Designation);
        }
    }
    return out;
}

// The word is matched as written, apostrophe included: "DELL'" is an article here and "DELL" is
// not.
bool IsArticle(std::string_view word) {
    // Asked of nearly every word of every address: most words are longer than any article.
    if (word.size() < 2 || word.size() > LongestLittleWord) {
        return false;
    }
    return std::any_of(std::begin(LittleWords), std::end(LittleWords),
                       [&](const LittleWord& w) { return w.Article && w.Written == word; });
}

// Keys carry no apostrophe, so an elided word is compared without its own: "DELL" matches DELL'.
// That also makes the single letters D and L particles, which is why there is no lower limit of
// two here as in IsArticle.
bool IsParticleKey(std::string_view key) {
    if (key.empty() || key.size() > LongestLittleWord) {
        return false;
    }
    return std::any_of(std::begin(LittleWords), std::end(LittleWords), [&](const LittleWord& w) {
        const std::string_view k =
            w.Written.back() == '\'' ? w.Written.substr(0, w.Written.size() - 1) : w.Written;
        return w.Particle && k == key;
    });
}

std::string TidyName(std::string_view text, bool upper) {
    std::string out;
    out.reserve(text.size());
    bool space = false;
    for (const char raw : text) {
        unsigned char c = static_cast<unsigned char>(raw);
        // Control characters and the no-break space count as blanks. A blank is only remembered
        // here and written before the next visible character, so runs shrink to one and those at
        // either end vanish.
        if (c < 0x20 || c == ' ' || c == 0xA0) {
            space = true;
            continue;
        }
        // Done before any folding and whatever the upper flag says, as the tables spell elided
        // words with the plain apostrophe.
        c = PlainApostrophe(c);
        if (space && !out.empty()) {
            out += ' ';
        }
        space = false;
        out += static_cast<char>(upper ? FoldCp1252(static_cast<char>(c)) : c);
    }
    return out;
}

// "Via  del Corso" is tidied to "VIA DEL CORSO"; VIA matches with length 3, the rest "DEL CORSO"
// loses its article, and the result is the name "CORSO" with the designation "VIA DEL".
StreetName SplitStreetName(std::string_view fullName) {
    const std::string text = TidyName(fullName, true);
    std::size_t length = 0;
    // Only Written spellings are accepted: in a full name a leading "P." or "V" may well be an
    // initial, so "P. ROMA" stays whole as the name.
    const DesignationSpelling* spelling = FindDesignation(text, &length, false);
    if (spelling == nullptr) {
        return {WithoutParentheses(text), {}};
    }
    std::string_view rest = SkipSpaces(std::string_view(text).substr(length));
    // A designation with nothing after it, such as "VIA" alone, becomes the name, so that the name
    // is not left empty.
    if (rest.empty()) {
        return {WithoutParentheses(text), {}};
    }
    std::string designation(spelling->Designation);
    TakeArticle(designation, rest);
    return {WithoutParentheses(std::string(rest)), designation};
}

// An empty designation hands the whole name to SplitStreetName, which may still find one in it. An
// empty name gives an empty result even if there is a designation.
StreetName JoinStreetName(std::string_view designation, std::string_view name,
                          ArticlePlace article) {
    std::string dug = WithoutParentheses(TidyName(designation, true));
    const std::string duf = TidyName(name, true);
    if (dug.empty()) {
        return SplitStreetName(duf);
    }
    if (duf.empty()) {
        return {};
    }
    std::size_t length = 0;
    // Loose and Code spellings are allowed because this column holds a designation and no name, so
    // "SDA" can be read as STRADA. The spelling must cover the whole column: "VIA DEL" matches
    // only VIA, 3 of 7 bytes, and is kept as it stands.
    if (const DesignationSpelling* s = FindDesignation(dug, &length, true);
        s != nullptr && length == dug.size()) {
        dug = s->Designation;
    }
    std::string_view rest = duf;
    // The article is taken off and put back so that its spacing comes out uniform: "DELL' ORTO"
    // becomes "DELL'ORTO", while "DEL CORSO" keeps its one blank. The substr(1) drops the blank
    // that TakeArticle puts before the article.
    if (article == ArticlePlace::Name) {
        std::string taken; // " " and the article, when the name begins with one
        TakeArticle(taken, rest);
        std::string text = WithoutParentheses(std::string(rest));
        if (!taken.empty()) {
            text.insert(0, taken.back() == '\'' ? taken.substr(1) : taken.substr(1) + " ");
        }
        return {text, dug};
    }
    TakeArticle(dug, rest);
    return {WithoutParentheses(std::string(rest)), dug};
}

// Gives "CORSO (VIA DEL)", the form ParsePlaceText takes apart. It relies on the name having no
// parentheses of its own, which the split and join above see to.
std::string PlaceText(const StreetName& street) {
    if (street.Designation.empty()) {
        return street.Name;
    }
    return street.Name + " (" + street.Designation + ")";
}

// The first "(" opens the designation, and the closing one is looked for only from there on. If
// either is absent, the whole text is the name. From "CORSO (VIA DEL)" the name part still has the
// blank before the parenthesis, and text after the ")" belongs to neither part.
PlaceParts ParsePlaceText(std::string_view place) {
    const auto open = place.find('(');
    const auto close = place.find(')', open == std::string_view::npos ? 0 : open);
    if (open == std::string_view::npos || close == std::string_view::npos) {
        return {place, {}};
    }
    return {place.substr(0, open), place.substr(open + 1, close - open - 1)};
}
