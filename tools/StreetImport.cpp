/*
 * Reads a city's street CSV and writes its street table, with RunImportStreets as the command-line
 * entry. It checks the arguments, reads the bytes, hands them to ImportStreets, and passes the
 * finished table to ReplaceFile only once the whole import has succeeded. ImportStreets brings the
 * text to cp1252 first, because the designation, header and CAP matching below compares cp1252
 * bytes. It then gathers rows in a map keyed by the written place text, so different spellings of
 * one street meet in one entry. Failures travel as ImportError up to RunImportStreets, which turns
 * them into a message and an exit code.
 */
#include "StreetImport.h"

#include "Cp1252Text.h"
#include "CsvReader.h"

#include "tables/CaseFold.h"
#include "tables/Catalogue.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <system_error>
#include <unordered_map>

namespace {
// Province codes by catalogue index; index 0 is the locality list.
constexpr std::array<std::string_view, TableCount> Provinces{
    "",   "AN", "BA", "BG", "BO", "BS", "CA", "CT", "FI", "GE", "SP", "LI", "ME", "MI",
    "NA", "PD", "PA", "PG", "PE", "PI", "RC", "RM", "SA", "TO", "TS", "VE", "VE", "VR"};

// ---- street names --------------------------------------------------------------------------

// Spellings of designations as they start a street name, with the designation written for
// each. Abbreviations are written out; a final accent written as an apostrophe becomes the
// accented letter, since an apostrophe ending a designation joins it to the name.
struct Spelling {
    // Compared byte for byte with text that Tidy has put in upper case, so an entry has to be
    // upper case with plain apostrophes and single spaces, or it can never match.
    std::string_view Text;
    std::string_view Designation;
};

// 0xC0 is the cp1252 letter A with a grave accent. The escape ends the literal because a hex
// escape takes in every hex digit after it: a following letter such as C would become part of the
// number.
constexpr std::string_view Localita = "LOCALIT\xC0";

// Matching doesn't depend on the order, since FindDesignation takes the longest spelling that
// fits. The order does set the sequence in which StreetDesignations returns its results.
constexpr Spelling DesignationSpellings[] = {
    {"ANDRONA", "ANDRONA"},
    {"ANGIPORTO", "ANGIPORTO"},
    {"ARCO", "ARCO"},
    {"BALUARDO", "BALUARDO"},
    {"BANCHINA", "BANCHINA"},
    {"BASTIONI", "BASTIONI"},
    {"BELVEDERE", "BELVEDERE"},
    {"BORGATA", "BORGATA"},
    {"BORGO", "BORGO"},
    {"C.SO", "CORSO"},
    {"CALATA", "CALATA"},
    {"CALLE", "CALLE"},
    {"CALLESELLA", "CALLESELLA"},
    {"CAMPIELLO", "CAMPIELLO"},
    {"CAMPO", "CAMPO"},
    {"CHIASSO", "CHIASSO"},
    {"CIRCONVALLAZIONE", "CIRCONVALLAZIONE"},
    {"CONTRA'", "CONTR\xC0"},
    {"CONTR\xC0", "CONTR\xC0"},
    {"CONTRADA", "CONTRADA"},
    {"CORSO", "CORSO"},
    {"CORTE", "CORTE"},
    {"CORTILE", "CORTILE"},
    {"CUPA", "CUPA"},
    {"DISCESA", "DISCESA"},
    {"FONDAMENTA", "FONDAMENTA"},
    {"FRAZ.", "FRAZIONE"},
    {"FRAZIONE", "FRAZIONE"},
    {"GALLERIA", "GALLERIA"},
    {"GIARDINI", "GIARDINI"},
    {"GIARDINO", "GIARDINO"},
    {"L.GO", "LARGO"},
    {"LARGHETTO", "LARGHETTO"},
    {"LARGO", "LARGO"},
    {"LISTA", "LISTA"},
    {"LOC.", Localita},
    {"LOCALITA'", Localita},
    {Localita, Localita},
    {"LUNGADIGE", "LUNGADIGE"},
    {"LUNGARNO", "LUNGARNO"},
    {"LUNGOLAGO", "LUNGOLAGO"},
    {"LUNGOMARE", "LUNGOMARE"},
    {"LUNGOTEVERE", "LUNGOTEVERE"},
    {"MOLO", "MOLO"},
    {"MURA", "MURA"},
    {"P.LE", "PIAZZALE"},
    {"P.TTA", "PIAZZETTA"},
    {"P.ZA", "PIAZZA"},
    {"P.ZZA", "PIAZZA"},
    {"PARCO", "PARCO"},
    {"PASSAGGIO", "PASSAGGIO"},
    {"PASSEGGIATA", "PASSEGGIATA"},
    {"PIAZZA", "PIAZZA"},
    {"PIAZZALE", "PIAZZALE"},
    {"PIAZZETTA", "PIAZZETTA"},
    {"PISCINA", "PISCINA"},
    {"PONTE", "PONTE"},
    {"PORTICO", "PORTICO"},
    {"RAMO", "RAMO"},
    {"RAMPA", "RAMPA"},
    {"RAMPE", "RAMPE"},
    {"RIO TERA'", "RIO TER\xC0"},
    {"RIO TER\xC0", "RIO TER\xC0"},
    {"RIVA", "RIVA"},
    {"ROTATORIA", "ROTATORIA"},
    {"ROTONDA", "ROTONDA"},
    {"RUGA", "RUGA"},
    {"SALITA", "SALITA"},
    {"SALIZADA", "SALIZADA"},
    {"SALIZZADA", "SALIZZADA"},
    {"SCALEA", "SCALEA"},
    {"SCALINATA", "SCALINATA"},
    {"SCESA", "SCESA"},
    {"SENTIERO", "SENTIERO"},
    {"SOTOPORTEGO", "SOTOPORTEGO"},
    {"SOTTOPASSAGGIO", "SOTTOPASSAGGIO"},
    {"SOTTOPORTICO", "SOTTOPORTICO"},
    {"SPIANATA", "SPIANATA"},
    {"STR.", "STRADA"},
    {"STRADA", "STRADA"},
    {"STRADA COMUNALE", "STRADA COMUNALE"},
    {"STRADA PRIVATA", "STRADA PRIVATA"},
    {"STRADA PROVINCIALE", "STRADA PROVINCIALE"},
    {"STRADA STATALE", "STRADA STATALE"},
    {"STRADA VICINALE", "STRADA VICINALE"},
    {"STRADELLA", "STRADELLA"},
    {"STRADELLO", "STRADELLO"},
    {"STRADONE", "STRADONE"},
    {"TRAVERSA", "TRAVERSA"},
    {"V.LE", "VIALE"},
    {"V.LO", "VICOLO"},
    {"VIA", "VIA"},
    {"VIA PRIVATA", "VIA PRIVATA"},
    {"VIALE", "VIALE"},
    {"VIALETTO", "VIALETTO"},
    {"VICO", "VICO"},
    {"VICOLETTO", "VICOLETTO"},
    {"VICOLO", "VICOLO"},
    {"VILLAGGIO", "VILLAGGIO"},
    {"VIOTTOLO", "VIOTTOLO"},
    {"VOLTONE", "VOLTONE"},
};

// Articles that belong to the designation (VIA DEL, PIAZZA DELL'). Those ending in an
// apostrophe are elided and join the next word; DE' is not elided and stays with the name.
constexpr std::string_view Articles[] = {
    "AGLI",  "AI",    "AL",    "ALL'",  "ALLA", "ALLE", "ALLO",  "DAGLI", "DAI",   "DAL",   "DALL'",
    "DALLA", "DALLE", "DALLO", "DEGLI", "DEI",  "DEL",  "DELL'", "DELLA", "DELLE", "DELLO", "DI",
};

// True for spellings such as "P.ZZA" without its name only when they end in a mark: "STR." and
// "CONTRA'" do, "P.ZZA" and "VIA" don't.
bool EndsWithMark(std::string_view s) {
    return !s.empty() && (s.back() == '.' || s.back() == '\'');
}

// Upper case, plain apostrophes, control characters and odd spaces made one space, trimmed.
std::string Tidy(std::string_view text, bool upper) {
    // A run of spaces is only remembered in the flag and written when the next visible character
    // arrives. Leading spaces are dropped because out is still empty then, and trailing ones
    // because nothing follows them: "  VIA   ROMA " gives "VIA ROMA".
    std::string out;
    out.reserve(text.size());
    bool space = false;
    for (const char raw : text) {
        // Plain char may be signed, and a byte such as 0xC0 would then be negative and pass the
        // test for control characters below.
        unsigned char c = static_cast<unsigned char>(raw);
        // Values below 0x20 include tab, CR and LF, so a tidied field can't break the
        // tab-separated rows that ImportStreets writes. 0xA0 is the no-break space.
        if (c < 0x20 || c == ' ' || c == 0xA0) {
            space = true;
            continue;
        }
        // The two curly single quotes, the backtick and the acute accent all become the plain
        // apostrophe that the spelling and article lists use.
        if (c == 0x91 || c == 0x92 || c == 0x60 || c == 0xB4) {
            c = '\'';
        }
        if (space && !out.empty()) {
            out += ' ';
        }
        space = false;
        out += static_cast<char>(upper ? FoldCp1252(static_cast<char>(c)) : c);
    }
    return out;
}

// A name's own parenthesised parts become parts after a dash ("ROMA (TRATTO PEDONALE)" gives
// "ROMA - TRATTO PEDONALE"): in the row, the first "(" has to open the designation.
std::string WithoutParentheses(const std::string& text) {
    // Most of the work is skipped for a text without parentheses, which is returned unchanged.
    if (text.find_first_of("()") == std::string::npos) {
        return text;
    }
    std::string out;
    std::size_t start = 0;
    // Each parenthesis is simply a cut, so unbalanced ones do no harm. "ROMA (TRATTO PEDONALE)" is
    // cut into "ROMA ", "TRATTO PEDONALE" and an empty last part, which is dropped. The test is <=
    // because start equals the size after a closing parenthesis at the end; the pass after that
    // sets start to size + 1 and ends the loop.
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
        if (!part.empty()) {
            // The dash goes in only once out holds something, so a text that opens with a
            // parenthesis doesn't begin with " - ". A text of nothing but parentheses and spaces
            // gives an empty name.
            out.append(out.empty() ? "" : " - ").append(part);
        }
        start = end + 1;
    }
    return out;
}

} // namespace

// Several spellings share one designation ("P.ZA", "P.ZZA" and "PIAZZA"), so each is added only at
// its first appearance. The views point at string literals and stay valid for the whole run.
std::vector<std::string_view> StreetDesignations() {
    std::vector<std::string_view> out;
    for (const Spelling& s : DesignationSpellings) {
        if (std::find(out.begin(), out.end(), s.Designation) == out.end()) {
            out.push_back(s.Designation);
        }
    }
    return out;
}

namespace {
// Longest spelling that starts text as a whole word (a spelling ending in "." or "'" may be
// followed by the name at once); its length in *length.
const Spelling* FindDesignation(std::string_view text, std::size_t* length) {
    // Returns null when nothing fits, and *length is then left as it was.
    const Spelling* best = nullptr;
    for (const Spelling& s : DesignationSpellings) {
        if (text.substr(0, s.Text.size()) != s.Text) {
            continue;
        }
        // Without the whole-word test "VIALE ROMA" would match VIA and leave "LE ROMA" as the
        // name. A spelling with a final mark needs no space after it, so "STR.ROMA" still gives
        // STRADA.
        const bool wordEnds =
            text.size() == s.Text.size() || text[s.Text.size()] == ' ' || EndsWithMark(s.Text);
        // "VIA PRIVATA ROSSI" fits both VIA and VIA PRIVATA; the longer one wins, wherever the two
        // stand in the list.
        if (wordEnds && (best == nullptr || s.Text.size() > best->Text.size())) {
            best = &s;
        }
    }
    if (best != nullptr) {
        *length = best->Text.size();
    }
    return best;
}

// Returns a view into the same characters, so the caller has to keep the underlying text alive.
std::string_view SkipSpaces(std::string_view s) {
    while (!s.empty() && s.front() == ' ') {
        s.remove_prefix(1);
    }
    return s;
}

// Moves a leading article of rest onto designation when a name follows it.
void TakeArticle(std::string& designation, std::string_view& rest) {
    // Both arguments are changed only when an article is found. From VIA and "DELL'ABBADIA" the
    // designation becomes "VIA DELL'" and rest becomes "ABBADIA"; DEL doesn't fit there, as an L
    // follows it rather than a space.
    std::string_view best;
    for (const std::string_view a : Articles) {
        if (rest.substr(0, a.size()) != a || a.size() <= best.size()) {
            continue;
        }
        const std::string_view after = rest.substr(a.size());
        const bool elided = a.back() == '\'';
        // An article is taken only when something is left to be the name. An elided one may touch
        // the next word, others need a space and at least one more character, so "VIA DEL" keeps
        // DEL as its name.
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

// ---- house numbers -------------------------------------------------------------------------

// The number a house-number field starts with ("12", "12/A", "12 BIS" give 12); none for a
// field without leading digits, for 0 and for absurdly long numbers.
std::optional<int> HouseNumber(std::string_view field) {
    field = SkipSpaces(field);
    // Leading zeros are harmless: "0012" gives 12.
    int n = 0;
    std::size_t digits = 0;
    while (digits < field.size() && field[digits] >= '0' && field[digits] <= '9') {
        // A seventh digit rejects the field, so n never exceeds 999999 and the multiplication
        // can't overflow an int.
        if (digits == 6) {
            return std::nullopt;
        }
        n = n * 10 + (field[digits] - '0');
        ++digits;
    }
    if (digits == 0 || n == 0) {
        return std::nullopt;
    }
    return n;
}

// A run of one number is written alone, "41" rather than "41-41".
std::string RunText(int first, int last) {
    return first == last ? std::to_string(first)
                         : std::to_string(first) + "-" + std::to_string(last);
}

// A note lists at most this many runs of one parity.
constexpr std::size_t MaxRunsShown = 6;

std::string RunsOfParity(const std::vector<std::pair<int, std::string>>& numbers,
                         std::string_view cap, int parity) {
    // The map puts the numbers in ascending order and merges repeats. One number may belong to
    // several CAPs, as when 12 and 12/A differ, and it then counts for the runs of each. The views
    // point into numbers, which outlives the map.
    std::map<int, std::set<std::string_view>> capsByNumber;
    for (const auto& [n, c] : numbers) {
        if (n % 2 == parity) {
            capsByNumber[n].insert(c);
        }
    }
    std::vector<std::pair<int, int>> runs;
    bool open = false;
    for (const auto& [n, caps] : capsByNumber) {
        // Only a listed number without this CAP closes a run; a gap in the numbering doesn't. With
        // odd numbers 1, 3, 7 and 11 in this CAP and 9 in another, the result is "1-7, 11",
        // although 5 is not listed at all.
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
    // Seven runs are written as the first six followed by ", ...", which keeps the note short and
    // shows that it is cut.
    if (runs.size() > MaxRunsShown) {
        text += ", ...";
    }
    return text;
}

// ---- columns -------------------------------------------------------------------------------

// A header name reduced to its plain upper-case letters and digits: "N. Civico" is NCIVICO.
std::string HeaderKey(std::string_view header) {
    // The header lists below have to be written in this reduced form. A header without such
    // letters or digits reduces to an empty key and matches none of them.
    std::string key;
    for (const char c : header) {
        const unsigned char u = PlainUpperCp1252(static_cast<unsigned char>(c));
        if ((u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')) {
            key += static_cast<char>(u);
        }
    }
    return key;
}

// Header spellings for each column, most specific first.
constexpr std::string_view DesignationHeaders[] = {
    "DUG",          "DENOMINAZIONEURBANISTICAGENERICA",
    "TIPOVIA",      "TIPOSTRADA",
    "TIPOLOGIAVIA", "TIPOTOPONIMO",
    "SPECIEVIA",    "SPECIE",
    "SEDIME",       "QUALIFICATORE"};
// Position in the list is the preference: when a file has both NOME and DENOMINAZIONE,
// DENOMINAZIONE is used even if NOME is the earlier column.
constexpr std::string_view NameHeaders[] = {"DUF",
                                            "DENOMINAZIONEURBANISTICAUFFICIALE",
                                            "DENOMINAZIONE",
                                            "DENOMINAZIONEVIA",
                                            "DENOMINAZIONESTRADA",
                                            "DENOMINAZIONECOMPLETA",
                                            "TOPONIMO",
                                            "ODONIMO",
                                            "INDIRIZZO",
                                            "NOMEVIA",
                                            "NOMESTRADA",
                                            "DESCRIZIONEVIA",
                                            "STRADARIO",
                                            "VIA",
                                            "STRADA",
                                            "NOME",
                                            "DESCRIZIONE"};
constexpr std::string_view CapHeaders[] = {"CAP",
                                           "CODICEAVVIAMENTOPOSTALE",
                                           "CODICEPOSTALE",
                                           "CODCAP",
                                           "CODICECAP",
                                           "POSTCODE",
                                           "POSTALCODE",
                                           "ZIPCODE",
                                           "ZIP"};
constexpr std::string_view NumberHeaders[] = {"CIVICO",  "NUMEROCIVICO", "NUMCIVICO",
                                              "NCIVICO", "NRCIVICO",     "NUMERO",
                                              "NUM",     "NR",           "HOUSENUMBER"};
constexpr std::string_view DistrictHeaders[] = {
    "QUARTIERE", "NOMEQUARTIERE", "DESCRIZIONEQUARTIERE",
    "MUNICIPIO", "MUNICIPALITA",  "CIRCOSCRIZIONE",
    "SESTIERE",  "RIONE",         "ZONA",
    "FRAZIONE",  "DISTRICT"};

// The largest size_t is beyond any row's field count, so the field lookup in ImportStreets reads
// an absent column as empty text without a separate test.
constexpr std::size_t NoColumn = static_cast<std::size_t>(-1);

// The spellings form the outer loop, so a more specific spelling wins over a column further left.
// Between two columns with the same key the leftmost free one is taken. N is deduced from the
// array, which lets lists of different lengths share this code.
template <std::size_t N>
std::size_t FindColumn(const std::vector<std::string>& keys, const std::string_view (&names)[N],
                       const std::set<std::size_t>& taken) {
    for (const std::string_view name : names) {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] == name && taken.count(i) == 0) {
                return i;
            }
        }
    }
    return NoColumn;
}

// Used in error messages, so the user sees exactly the reduced spellings that are searched for.
template <std::size_t N> std::string ListOf(const std::string_view (&names)[N]) {
    std::string text;
    for (const std::string_view name : names) {
        text += (text.empty() ? "" : ", ") + std::string(name);
    }
    return text;
}

// When FindColumns returns, Name and Cap hold real columns; the other three may still be NoColumn,
// and the import then does without them.
struct Columns {
    std::size_t Designation = NoColumn;
    std::size_t Name = NoColumn;
    std::size_t Cap = NoColumn;
    std::size_t Number = NoColumn;
    std::size_t District = NoColumn;
};

// The header has to be tidied beforehand, as its texts go unchanged into the report and the error
// messages.
Columns FindColumns(const std::vector<std::string>& header, ImportReport& report) {
    std::vector<std::string> keys;
    std::string shown;
    for (const std::string& h : header) {
        keys.push_back(HeaderKey(h));
        shown += (shown.empty() ? "" : ", ") + h;
    }
    Columns c;
    std::set<std::size_t> taken;
    // Sets the column through the reference and marks it as taken, so that one column can't serve
    // two roles. The roles are filled in the order of the calls below, which is also their order
    // in ColumnsUsed.
    const auto take = [&](std::size_t& column, const auto& names, const char* role) {
        column = FindColumn(keys, names, taken);
        if (column != NoColumn) {
            taken.insert(column);
            report.ColumnsUsed.push_back(std::string(role) + ": " + header[column]);
        }
    };
    take(c.Designation, DesignationHeaders, "designation");
    take(c.Name, NameHeaders, "street name");
    take(c.Cap, CapHeaders, "CAP");
    take(c.Number, NumberHeaders, "house number");
    take(c.District, DistrictHeaders, "district");
    if (c.Name == NoColumn) {
        throw ImportError("no street-name column: the header has " + shown +
                          "; a street name is looked for under " + ListOf(NameHeaders));
    }
    if (c.Cap == NoColumn) {
        throw ImportError("no CAP column: the header has " + shown +
                          "; a CAP is looked for under " + ListOf(CapHeaders));
    }
    return c;
}

// True for an empty text as well; the CAP check in ImportStreets rules that out by its length
// test.
bool AllDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

// ---- folding -------------------------------------------------------------------------------

struct CapGroup {
    std::vector<std::string> Districts; // in order of first appearance
};

struct Street {
    // Each key becomes one row of the table, and the number of keys decides whether house numbers
    // are needed to tell the rows apart.
    std::map<std::string, CapGroup> Caps;
    // Holds the numbers of all the street's CAPs together, because a run for one CAP ends where
    // another CAP's number stands. Repeats are allowed, since RunsOfParity merges them.
    std::vector<std::pair<int, std::string>> Numbers;
};

// Empty and already listed districts are ignored, so a register with a row for each house number
// still names a district once.
void AddDistrict(CapGroup& group, std::string district) {
    if (!district.empty() && std::find(group.Districts.begin(), group.Districts.end(), district) ==
                                 group.Districts.end()) {
        group.Districts.push_back(std::move(district));
    }
}

std::string Joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& p : parts) {
        text += (text.empty() ? "" : ", ") + p;
    }
    return text;
}

std::string ReadWholeFile(const std::filesystem::path& path) {
    std::error_code ec;
    // On some systems a directory can be opened like a file and fails only on reading, so it is
    // caught here for a clear message. If the check itself fails it returns false, and the opening
    // below reports the problem.
    if (std::filesystem::is_directory(path, ec)) {
        throw ImportError("cannot read " + path.string() + ": it is a directory");
    }
    // Binary mode keeps the bytes as they are, which matters for detecting the encoding and for
    // UTF-16 text.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw ImportError("cannot read " + path.string() + ": " + std::strerror(errno));
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // Only the input stream is tested. An empty file sets the fail bit on bytes, not on in, so it
    // comes back as an empty string and ImportStreets reports it as empty.
    if (in.bad()) {
        throw ImportError("cannot read " + path.string());
    }
    return std::move(bytes).str();
}

std::string CityList() {
    std::string text;
    // Starts at 1 because index 0 is the locality list, not a city.
    for (int i = 1; i < TableCount; ++i) {
        text += (i == 1 ? "" : ", ") + std::string(TableCatalogue(i)->Caption);
    }
    return text;
}

constexpr std::string_view Usage = "usage: ziplo-import-streets [--out DIR] CITY FILE.csv\n"
                                   "  CITY      a city of the chooser, by its name (\"Roma\", "
                                   "\"La Spezia\") or its table's name (\"laspezia\")\n"
                                   "  FILE.csv  the city's street list or house-number register\n"
                                   "  --out DIR where the table goes (default: beside this "
                                   "program;\n"
                                   "            for an installed ZIPLO, your own tables in "
                                   "$XDG_DATA_HOME/ziplo)\n";
} // namespace

std::optional<int> FindCity(std::string_view name) {
    for (int i = 1; i < TableCount; ++i) {
        const TableEntry entry = *TableCatalogue(i);
        std::string_view stem = entry.FileName;
        // Cuts four characters without looking at them, so the catalogue's file names have to end
        // in ".txt": "laspezia.txt" gives "laspezia".
        stem.remove_suffix(std::string_view(".txt").size());
        if (EqualIgnoringCase(name, entry.Caption) || EqualIgnoringCase(name, stem)) {
            return i;
        }
    }
    return std::nullopt;
}

std::string_view CityProvince(int index) {
    // Index 0 is refused together with those out of range, which also guards the array access
    // below.
    if (index < 1 || index >= TableCount) {
        return {};
    }
    return Provinces[static_cast<std::size_t>(index)];
}

StreetName SplitStreetName(std::string_view fullName) {
    const std::string text = Tidy(fullName, true);
    std::size_t length = 0;
    const Spelling* spelling = FindDesignation(text, &length);
    // Without a known designation the whole text is the name, and PlaceText then writes no
    // parentheses after it.
    if (spelling == nullptr) {
        return {WithoutParentheses(text), {}};
    }
    std::string_view rest = SkipSpaces(std::string_view(text).substr(length));
    // A designation with nothing after it is itself the name: "BORGO" gives the name BORGO and no
    // designation.
    if (rest.empty()) {
        return {WithoutParentheses(text), {}};
    }
    std::string designation(spelling->Designation);
    TakeArticle(designation, rest);
    // rest still points into the local text, so it is copied into a string before the function
    // returns.
    return {WithoutParentheses(std::string(rest)), designation};
}

StreetName JoinStreetName(std::string_view designation, std::string_view name) {
    std::string dug = WithoutParentheses(Tidy(designation, true));
    const std::string duf = Tidy(name, true);
    // With an empty designation field the name may still carry its own designation, so it is split
    // like a full street name.
    if (dug.empty()) {
        return SplitStreetName(duf);
    }
    // The empty result makes ImportStreets count the row as having no street name, even though a
    // designation is present.
    if (duf.empty()) {
        return {};
    }
    std::size_t length = 0;
    // The spelling has to cover the whole field. "P.ZZA" becomes PIAZZA, but "VIA VECCHIA", where
    // only VIA is known, is kept as it stands instead of losing its second word.
    if (const Spelling* s = FindDesignation(dug, &length); s != nullptr && length == dug.size()) {
        dug = s->Designation;
    }
    std::string_view rest = duf;
    TakeArticle(dug, rest);
    return {WithoutParentheses(std::string(rest)), dug};
}

// ImportStreets also uses this text as the key of a street, so "P.ZZA MAGGIORE" and "PIAZZA
// MAGGIORE" fold into one entry.
std::string PlaceText(const StreetName& street) {
    if (street.Designation.empty()) {
        return street.Name;
    }
    return street.Name + " (" + street.Designation + ")";
}

// The note is empty when no number belongs to this CAP, and ImportStreets then falls back on the
// districts. With even numbers only it starts directly with "pari".
std::string HouseNumberNote(const std::vector<std::pair<int, std::string>>& numbers,
                            std::string_view cap) {
    const std::string odd = RunsOfParity(numbers, cap, 1);
    const std::string even = RunsOfParity(numbers, cap, 0);
    std::string note;
    if (!odd.empty()) {
        note = "disp. " + odd;
    }
    if (!even.empty()) {
        note += (note.empty() ? "pari " : "; pari ") + even;
    }
    return note;
}

ImportResult ImportStreets(std::string_view csvBytes, std::string_view province) {
    ImportResult result;
    ImportReport& report = result.Report;
    std::string text;
    report.Encoding = DetectEncoding(csvBytes);
    report.Utf8 = report.Encoding == TextEncoding::Utf8;
    if (report.Encoding == TextEncoding::Utf8 || report.Encoding == TextEncoding::Cp1252) {
        // UTF-16 text in Latin letters has a zero byte in nearly every character, while ordinary
        // UTF-8 or cp1252 text has none. UTF-16 recognised by its mark doesn't come through this
        // check.
        if (csvBytes.find('\0') != std::string_view::npos) {
            throw ImportError("the file holds NUL bytes: it looks like UTF-16 without a "
                              "byte-order mark, which cannot be told apart safely; save it as "
                              "UTF-8, or as UTF-16 with its byte-order mark");
        }
    }
    if (report.Encoding == TextEncoding::Cp1252) {
        text = csvBytes;
    } else {
        // UTF-16 goes through UTF-8 so that a single conversion to cp1252 serves both. The string
        // is named because the view passed to the conversion below points into it.
        const std::string utf16 =
            report.Encoding == TextEncoding::Utf8
                ? std::string()
                : Utf16ToUtf8(csvBytes, report.Encoding == TextEncoding::Utf16Be);
        Cp1252Text converted = Utf8ToCp1252(report.Utf8 ? csvBytes : std::string_view(utf16));
        text = std::move(converted.Bytes);
        report.Approximated = converted.Approximated;
    }
    // Tidy drops spaces and line ends, so a file of blank lines counts as empty too.
    if (Tidy(text, false).empty()) {
        throw ImportError("the file is empty");
    }
    const char separator = DetectSeparator(text);
    // Past this point the first line holds a separator and so isn't blank, which is what lets
    // records.front() below be read as the header.
    if (separator == 0) {
        throw ImportError("the header row has neither \";\" nor \",\" between column names");
    }
    report.Separator = separator;
    std::vector<CsvRecord> records;
    try {
        records = ParseCsv(text, separator);
    } catch (const CsvError& e) {
        // RunImportStreets catches only ImportError, so the parser's error is passed on as one
        // with its message kept.
        throw ImportError(e.what());
    }
    std::vector<std::string> header = records.front().Fields;
    for (std::string& h : header) {
        h = Tidy(h, false);
    }
    const Columns columns = FindColumns(header, report);
    // A row has to reach the later of the two required columns: with the name at 1 and the CAP at
    // 4, it needs five fields. A row that ends before the house number or district is still used.
    const std::size_t needed = std::max(columns.Name, columns.Cap) + 1;

    std::map<std::string, Street> streets;
    std::unordered_map<std::string, std::string> places; // raw name to the row's first field
    for (std::size_t r = 1; r < records.size(); ++r) {
        const std::vector<std::string>& f = records[r].Fields;
        ++report.RowsRead;
        // The view points into the current record and is valid as long as records is unchanged.
        const auto field = [&f](std::size_t column) -> std::string_view {
            return column < f.size() ? std::string_view(f[column]) : std::string_view();
        };
        if (f.size() < needed) {
            ++report.SkippedShort;
            continue;
        }
        std::string cap = Tidy(field(columns.Cap), false);
        bool padded = false;
        // Three and four digits are let through for the padding below; an empty, shorter or longer
        // field, or one with other characters, is skipped.
        if (!AllDigits(cap) || cap.size() < 3 || cap.size() > 5) {
            ++report.SkippedNoCap;
            continue;
        }
        // "121" becomes "00121" and "4100" becomes "04100".
        if (cap.size() < 5) {
            // A spreadsheet that took the CAP for a number dropped its leading zeros.
            cap.insert(0, 5 - cap.size(), '0');
            padded = true;
        }
        // Tested after the padding so that "000" and "0000" are refused along with "00000".
        if (cap == "00000") {
            ++report.SkippedNoCap;
            continue;
        }
        // A register repeats each street name for every house number: split it once.
        std::string raw(field(columns.Name));
        if (columns.Designation != NoColumn) {
            // The zero byte marks where the name ends. Without it the pairs "AB" with "C" and "A"
            // with "BC" would share a key, and the second would get the first one's place.
            raw.append(1, '\0').append(field(columns.Designation));
        }
        auto known = places.find(raw);
        if (known == places.end()) {
            const StreetName name =
                columns.Designation == NoColumn
                    ? SplitStreetName(field(columns.Name))
                    : JoinStreetName(field(columns.Designation), field(columns.Name));
            // An empty place is stored as well, so a repeated unusable name is not split again
            // either. The name is worked out before raw is moved into the map.
            known = places.emplace(std::move(raw), name.Name.empty() ? "" : PlaceText(name)).first;
        }
        if (known->second.empty()) {
            ++report.SkippedNoName;
            continue;
        }
        // Counted only here, so a padded CAP on a row skipped for its name doesn't enter the
        // total.
        report.PaddedCaps += padded ? 1 : 0;
        Street& street = streets[known->second];
        // Looking up the CAP creates its group even when the district is empty, and that is what
        // gives the street a row for this CAP.
        AddDistrict(street.Caps[cap], Tidy(field(columns.District), false));
        if (const auto number = HouseNumber(field(columns.Number))) {
            street.Numbers.emplace_back(*number, cap);
        }
    }

    // Place and Cap are views of the keys in streets, so that map must not change or go away while
    // the rows are in use.
    struct Row {
        std::string_view Place;
        std::string_view Cap;
        std::string Note;
    };
    std::vector<Row> rows;
    for (const auto& [place, street] : streets) {
        for (const auto& [cap, group] : street.Caps) {
            std::string note;
            // One CAP covers the whole street, so house numbers would add nothing and the
            // districts serve as the note. They also serve when a street with several CAPs has no
            // usable numbers for this one.
            if (street.Caps.size() > 1) {
                note = HouseNumberNote(street.Numbers, cap);
            }
            if (note.empty()) {
                note = Joined(group.Districts);
            }
            rows.push_back({place, cap, std::move(note)});
        }
    }
    if (rows.empty()) {
        throw ImportError("no row has a street name and a five-digit CAP (" +
                          std::to_string(report.RowsRead) + " rows read)");
    }
    // Places that CompareNames finds equal are ordered by CAP, and any tie left keeps the map's
    // order, so the same input gives the same table.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        const int byName = CompareNames(a.Place, b.Place);
        return byName != 0 ? byName < 0 : a.Cap < b.Cap;
    });
    for (const Row& row : rows) {
        result.Table.append(row.Place).append("\t").append(row.Cap).append("\t");
        result.Table.append(province).append("\t").append(row.Note).append("\r\n");
    }
    report.Streets = streets.size();
    report.TableRows = rows.size();
    return result;
}

void ReplaceFile(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::path temporary = path;
    // The new file stands in the target's own directory, so the rename stays on one file system. A
    // file already there under the ".new" name is overwritten.
    temporary += ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            throw ImportError("cannot write " + temporary.string() + ": " + std::strerror(errno));
        }
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closed before the test because the last buffered bytes are written only now, and a full
        // disk may not show until then.
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            throw ImportError("cannot write " + temporary.string());
        }
    }
    std::error_code ec;
    // The temporary file is already closed here, which Windows needs before it can be renamed. If
    // the rename fails, only the temporary file is removed.
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw ImportError("cannot replace " + path.string() + ": " + ec.message());
    }
}

int RunImportStreets(const std::vector<std::string>& args, const std::filesystem::path& programDir,
                     std::ostream& out, std::ostream& err) {
    std::filesystem::path outDir = programDir;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Arguments are taken from left to right, so help is shown as soon as it is reached, but
        // an error in an earlier argument is reported first.
        if (args[i] == "--help" || args[i] == "-h") {
            out << Usage;
            return 0;
        }
        if (args[i] == "--out") {
            if (i + 1 >= args.size()) {
                err << "ziplo-import-streets: --out needs a directory\n" << Usage;
                return 2;
            }
            // The next argument is used whatever it looks like, and the index moves past it. When
            // --out is given twice, the last one counts.
            outDir = args[++i];
        } else if (args[i].size() > 1 && args[i].front() == '-') {
            // A single "-" is not treated as an option and counts as a positional argument.
            err << "ziplo-import-streets: unknown option " << args[i] << "\n" << Usage;
            return 2;
        } else {
            positional.push_back(args[i]);
        }
    }
    if (positional.size() != 2) {
        err << Usage;
        return 2;
    }
    const std::string& cityName = positional[0];
    const std::filesystem::path csvPath = positional[1];
    try {
        // The city and the output directory are checked before the CSV is read, so a mistyped
        // argument is reported without going through a large file.
        const std::optional<int> city = FindCity(cityName);
        if (!city) {
            throw ImportError("unknown city \"" + cityName + "\"; the cities are " + CityList());
        }
        std::error_code ec;
        if (!std::filesystem::is_directory(outDir, ec)) {
            throw ImportError("no directory " + outDir.string() + " to write the table in");
        }
        const std::string bytes = ReadWholeFile(csvPath);
        ImportResult result;
        try {
            result = ImportStreets(bytes, CityProvince(*city));
        } catch (const ImportError& e) {
            // Errors about the content don't name the file, so its path is put in front here.
            // ReadWholeFile stands outside this block because its messages already contain the
            // path.
            throw ImportError(csvPath.string() + ": " + e.what());
        }
        const std::filesystem::path target = outDir / std::string(TableCatalogue(*city)->FileName);
        ReplaceFile(target, result.Table);

        const ImportReport& r = result.Report;
        // A row is counted under one reason at most, since each check in ImportStreets moves on to
        // the next row, so the three counts can be added.
        const std::size_t skipped = r.SkippedNoCap + r.SkippedNoName + r.SkippedShort;
        out << "read " << csvPath.string() << " (" << EncodingName(r.Encoding) << ", separator \""
            << r.Separator << "\"; " << Joined(r.ColumnsUsed) << ")\n"
            << "rows read: " << r.RowsRead << "\n"
            << "streets written: " << r.Streets << " in " << r.TableRows
            << " rows (one per street and CAP) to " << target.string() << "\n"
            << "rows skipped: " << skipped << " (without a five-digit CAP: " << r.SkippedNoCap
            << ", without a street name: " << r.SkippedNoName
            << ", with too few fields: " << r.SkippedShort << ")\n";
        if (r.PaddedCaps > 0) {
            out << "CAPs of three or four digits given their leading zeros: " << r.PaddedCaps
                << "\n";
        }
        if (r.Approximated > 0) {
            out << "characters written in their nearest cp1252 form: " << r.Approximated << "\n";
        }
        return 0;
    } catch (const ImportError& e) {
        err << "ziplo-import-streets: " << e.what() << "\n";
        return 1;
    }
}
