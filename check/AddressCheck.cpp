#include "AddressCheck.h"

#include "Cp1252Text.h"
#include "StreetImport.h"

#include "tables/Catalogue.h"
#include "tables/RowFields.h"

#include <algorithm>

namespace {
constexpr std::array<std::string_view, OutcomeCount> OutcomeTexts = {
    "ok",     "completato", "diverso", "via richiesta", "via non trovata", "comune sconosciuto",
    "ambiguo"};

bool IsKeyByte(unsigned char u) {
    return (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
           (u >= 0xC0 && u != 0xD7 && u != 0xF7);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

void AppendKey(std::string& key, std::string_view text) {
    for (const char c : text) {
        const unsigned char u = PlainUpperCp1252(static_cast<unsigned char>(c));
        if (IsKeyByte(u)) {
            key += static_cast<char>(u);
        }
    }
}

// Kinds of street, as the importer writes them out (plain letters, accents dropped).
constexpr std::string_view KnownKinds[] = {"ANDRONA",
                                           "ANGIPORTO",
                                           "ARCO",
                                           "BALUARDO",
                                           "BANCHINA",
                                           "BASTIONI",
                                           "BELVEDERE",
                                           "BORGATA",
                                           "BORGO",
                                           "CALATA",
                                           "CALLE",
                                           "CALLESELLA",
                                           "CAMPIELLO",
                                           "CAMPO",
                                           "CHIASSO",
                                           "CIRCONVALLAZIONE",
                                           "CONTRA",
                                           "CONTRADA",
                                           "CORSO",
                                           "CORTE",
                                           "CORTILE",
                                           "CUPA",
                                           "DISCESA",
                                           "FONDAMENTA",
                                           "FRAZIONE",
                                           "GALLERIA",
                                           "GIARDINI",
                                           "GIARDINO",
                                           "LARGHETTO",
                                           "LARGO",
                                           "LISTA",
                                           "LOCALITA",
                                           "LUNGADIGE",
                                           "LUNGARNO",
                                           "LUNGOLAGO",
                                           "LUNGOMARE",
                                           "LUNGOTEVERE",
                                           "MOLO",
                                           "MURA",
                                           "PARCO",
                                           "PASSAGGIO",
                                           "PASSEGGIATA",
                                           "PIAZZA",
                                           "PIAZZALE",
                                           "PIAZZETTA",
                                           "PISCINA",
                                           "PONTE",
                                           "PORTICO",
                                           "RAMO",
                                           "RAMPA",
                                           "RAMPE",
                                           "RIO TERA",
                                           "RIVA",
                                           "ROTATORIA",
                                           "ROTONDA",
                                           "RUGA",
                                           "SALITA",
                                           "SALIZADA",
                                           "SALIZZADA",
                                           "SCALEA",
                                           "SCALINATA",
                                           "SCESA",
                                           "SENTIERO",
                                           "SOTOPORTEGO",
                                           "SOTTOPASSAGGIO",
                                           "SOTTOPORTICO",
                                           "SPIANATA",
                                           "STRADA",
                                           "STRADA COMUNALE",
                                           "STRADA PRIVATA",
                                           "STRADA PROVINCIALE",
                                           "STRADA STATALE",
                                           "STRADA VICINALE",
                                           "STRADELLA",
                                           "STRADELLO",
                                           "STRADONE",
                                           "TRAVERSA",
                                           "VIA",
                                           "VIA PRIVATA",
                                           "VIALE",
                                           "VIALETTO",
                                           "VICO",
                                           "VICOLETTO",
                                           "VICOLO",
                                           "VILLAGGIO",
                                           "VIOTTOLO",
                                           "VOLTONE"};

// Short forms of a kind as people write them at the start of an address.
struct Abbreviation {
    std::string_view Text;
    std::string_view Kind;
};
constexpr Abbreviation Abbreviations[] = {
    {"V", "VIA"},          {"V.", "VIA"},         {"VLE", "VIALE"},      {"V.LE", "VIALE"},
    {"VL.", "VIALE"},      {"P", "PIAZZA"},       {"P.", "PIAZZA"},      {"PZA", "PIAZZA"},
    {"P.ZA", "PIAZZA"},    {"PZZA", "PIAZZA"},    {"P.ZZA", "PIAZZA"},   {"P.ZZ", "PIAZZA"},
    {"PIAZ.", "PIAZZA"},   {"PLE", "PIAZZALE"},   {"P.LE", "PIAZZALE"},  {"P.TTA", "PIAZZETTA"},
    {"PTTA", "PIAZZETTA"}, {"C.SO", "CORSO"},     {"CSO", "CORSO"},      {"L.GO", "LARGO"},
    {"LGO", "LARGO"},      {"V.LO", "VICOLO"},    {"VLO", "VICOLO"},     {"VIC.", "VICOLO"},
    {"STR", "STRADA"},     {"STR.", "STRADA"},    {"LOC", "LOCALITA"},   {"LOC.", "LOCALITA"},
    {"FRAZ", "FRAZIONE"},  {"FRAZ.", "FRAZIONE"}, {"FR.", "FRAZIONE"},   {"GALL.", "GALLERIA"},
    {"SAL.", "SALITA"},    {"TRAV.", "TRAVERSA"}, {"LUNG.", "LUNGOMARE"}};

std::optional<std::string_view> AbbreviatedKind(std::string_view word) {
    for (const Abbreviation& a : Abbreviations) {
        if (a.Text == word) {
            return a.Kind;
        }
    }
    return std::nullopt;
}

// Articles that stand between a kind and a name (VIA DEL CORSO, PIAZZA DELL'UNITÀ). DE' and D'
// are not among them: the importer leaves them with the name.
constexpr std::string_view Articles[] = {"AGLI",  "AI",    "AL",    "ALL'",  "ALLA", "ALLE",
                                         "ALLO",  "DA",    "DAGLI", "DAI",   "DAL",  "DALL'",
                                         "DALLA", "DALLE", "DALLO", "DEGLI", "DEI",  "DEL",
                                         "DELL'", "DELLA", "DELLE", "DELLO", "DI"};

bool IsArticle(std::string_view word) {
    return std::find(std::begin(Articles), std::end(Articles), word) != std::end(Articles);
}

// Words that say a house number follows.
bool IsNumberMark(std::string_view word) {
    return word == "N" || word == "N." || word == "NR" || word == "NR." || word == "NUM" ||
           word == "NUM." || word == "N\xBA" || word == "N\xB0" || word == "CIV" ||
           word == "CIV." || word == "CIVICO";
}

struct Token {
    std::string Word; // plain upper case, dots and apostrophes kept
    std::string Key;  // letters and digits only
    bool AfterComma = false;
};

// Words of a cp1252 text: blanks and commas end a word, an apostrophe ends the word it closes
// ("DELL'ABBADIA" gives DELL' and ABBADIA). Words without a letter or digit are dropped.
std::vector<Token> Tokenize(std::string_view text) {
    std::vector<Token> tokens;
    Token current;
    bool comma = false;
    const auto finish = [&] {
        if (!current.Key.empty()) {
            current.AfterComma = comma;
            comma = false;
            tokens.push_back(std::move(current));
        }
        current = Token{};
    };
    for (const char raw : text) {
        unsigned char c = static_cast<unsigned char>(raw);
        if (c == 0x91 || c == 0x92 || c == 0x60 || c == 0xB4) {
            c = '\'';
        }
        if (c <= ' ' || c == 0xA0 || c == ',' || c == ';') {
            finish();
            comma = comma || c == ',' || c == ';';
            continue;
        }
        const unsigned char u = PlainUpperCp1252(c);
        current.Word += static_cast<char>(u);
        if (IsKeyByte(u)) {
            current.Key += static_cast<char>(u);
        }
        if (c == '\'') {
            finish();
        }
    }
    finish();
    return tokens;
}

// "V.CAVOUR" written without a blank: the abbreviation becomes a word of its own.
void SplitAbbreviation(std::vector<Token>& tokens) {
    if (tokens.empty() || AbbreviatedKind(tokens[0].Word)) {
        return;
    }
    const std::string& word = tokens[0].Word;
    for (std::size_t dot = word.find('.'); dot != std::string::npos && dot + 1 < word.size();
         dot = word.find('.', dot + 1)) {
        if (AbbreviatedKind(std::string_view(word).substr(0, dot + 1))) {
            std::vector<Token> rest = Tokenize(std::string_view(word).substr(dot + 1));
            Token head;
            head.Word = word.substr(0, dot + 1);
            head.Key = NameKey(head.Word);
            tokens.erase(tokens.begin());
            tokens.insert(tokens.begin(), rest.begin(), rest.end());
            tokens.insert(tokens.begin(), std::move(head));
            return;
        }
    }
}

std::string JoinKeys(const std::vector<Token>& tokens, std::size_t from, std::size_t to,
                     bool blanks) {
    std::string key;
    for (std::size_t i = from; i < to; ++i) {
        if (blanks && i > from) {
            key += ' ';
        }
        key += tokens[i].Key;
    }
    return key;
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
        s.remove_suffix(1);
    }
    return s;
}

// A CAP as written in a list, for comparing: blanks trimmed, and the leading zeros that a
// spreadsheet drops from "00184" put back.
std::string NormalCap(std::string_view cap) {
    cap = Trimmed(cap);
    std::string text(cap);
    if (!text.empty() && text.size() < 5 &&
        std::all_of(text.begin(), text.end(), [](char c) { return IsDigit(c); })) {
        text.insert(0, 5 - text.size(), '0');
    }
    return text;
}

// Common short forms of comuni whose key differs from their own.
struct Alias {
    std::string_view Key;
    std::string_view Comune;
};
constexpr Alias Aliases[] = {{"REGGIOCALABRIA", "REGGIODICALABRIA"},
                             {"REGGIOEMILIA", "REGGIONELLEMILIA"},
                             {"BOLZANOBOZEN", "BOLZANO"}};

// The comune each city of the catalogue is a part of, where it is not named by its caption.
std::string_view ComuneOfCity(const TableEntry& entry) {
    if (entry.FileName == "regcal.txt") {
        return "REGGIO DI CALABRIA";
    }
    if (entry.FileName == "mestre.txt") {
        return "VENEZIA";
    }
    return entry.Caption;
}

bool ParseRunList(std::string_view text, std::vector<std::pair<int, int>>& runs) {
    bool cut = false;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t comma = text.find(',', pos);
        if (comma == std::string_view::npos) {
            comma = text.size();
        }
        const std::string_view item = Trimmed(text.substr(pos, comma - pos));
        pos = comma + 1;
        if (item == "...") {
            cut = true;
            continue;
        }
        int first = 0;
        int last = 0;
        std::size_t i = 0;
        while (i < item.size() && IsDigit(item[i]) && first < 1'000'000) {
            first = first * 10 + (item[i++] - '0');
        }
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
            if (i == digits) {
                last = first;
            }
        }
        runs.emplace_back(std::min(first, last), std::max(first, last));
    }
    return cut;
}
} // namespace

std::string_view OutcomeText(Outcome outcome) {
    return OutcomeTexts[static_cast<std::size_t>(outcome)];
}

std::string NameKey(std::string_view name) {
    std::string key;
    key.reserve(name.size());
    AppendKey(key, name);
    return key;
}

bool HouseNumberRuns::Contains(int number) const {
    const auto& runs = number % 2 == 0 ? Even : Odd;
    return std::any_of(runs.begin(), runs.end(),
                       [number](const auto& r) { return number >= r.first && number <= r.second; });
}

HouseNumberRuns ParseHouseNumberRuns(std::string_view note) {
    HouseNumberRuns runs;
    std::size_t pos = 0;
    while (pos <= note.size()) {
        std::size_t end = note.find(';', pos);
        if (end == std::string_view::npos) {
            end = note.size();
        }
        const std::string_view part = Trimmed(note.substr(pos, end - pos));
        pos = end + 1;
        if (part.substr(0, 5) == "disp.") {
            runs.OddCut = ParseRunList(part.substr(5), runs.Odd) || runs.OddCut;
        } else if (part.substr(0, 4) == "pari") {
            runs.EvenCut = ParseRunList(part.substr(4), runs.Even) || runs.EvenCut;
        }
    }
    return runs;
}

std::optional<int> LeadingHouseNumber(std::string_view text) {
    text = Trimmed(text);
    std::size_t i = 0;
    // A short mark before the digits ("n. 12", "N°12", "civ. 5") is stepped over.
    while (i < text.size() && !IsDigit(text[i]) && i < 8) {
        ++i;
    }
    if (i > 0) {
        const std::vector<Token> mark = Tokenize(text.substr(0, i));
        if (mark.size() > 1 || (mark.size() == 1 && !IsNumberMark(mark[0].Word))) {
            return std::nullopt;
        }
    }
    int n = 0;
    const std::size_t first = i;
    while (i < text.size() && IsDigit(text[i])) {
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

AddressChecker::AddressChecker(TableSource tables) : m_tables(std::move(tables)) {
    for (const std::string_view kind : KnownKinds) {
        m_kinds.emplace(kind, 0);
    }
    const std::optional<std::string> localita = m_tables("localita.txt");
    if (!localita) {
        throw CheckError("no locality table localita.txt beside the program");
    }
    m_localita.LoadFromBytes(*localita);
    for (std::size_t i = 0; i < m_localita.Count(); ++i) {
        const RowFieldViews f = SplitRowView(m_localita.Row(i));
        const std::string_view cap = Trimmed(f.Cap);
        std::string key = NameKey(f.Place);
        if (key.empty() || cap.empty()) {
            continue;
        }
        std::vector<std::uint32_t>& same = m_byName[std::move(key)];
        const auto comune = std::find_if(same.begin(), same.end(), [&](std::uint32_t c) {
            return m_comuni[c].Prov == Trimmed(f.Prov);
        });
        if (comune == same.end()) {
            same.push_back(static_cast<std::uint32_t>(m_comuni.size()));
            m_comuni.push_back({Trimmed(f.Prov), {cap}, -1});
        } else if (std::find(m_comuni[*comune].Caps.begin(), m_comuni[*comune].Caps.end(), cap) ==
                   m_comuni[*comune].Caps.end()) {
            m_comuni[*comune].Caps.push_back(cap);
        }
    }
    for (int index = 1; index < TableCount; ++index) {
        const TableEntry entry = *TableCatalogue(index);
        const auto same = m_byName.find(NameKey(ComuneOfCity(entry)));
        if (same == m_byName.end()) {
            continue;
        }
        for (const std::uint32_t c : same->second) {
            Comune& comune = m_comuni[c];
            if (comune.Prov != CityProvince(index)) {
                continue;
            }
            if (comune.City < 0) {
                comune.City = static_cast<int>(m_cities.size());
                m_cities.emplace_back();
            }
            m_cities[static_cast<std::size_t>(comune.City)].Files.push_back(entry.FileName);
        }
    }
}

AddressChecker::~AddressChecker() = default;

bool AddressChecker::IsKind(std::string_view kind) const {
    return m_kinds.find(std::string(kind)) != m_kinds.end();
}

std::vector<StreetText> AddressChecker::ReadStreet(std::string_view street) const {
    std::vector<Token> tokens = Tokenize(street);
    SplitAbbreviation(tokens);
    std::vector<StreetText> readings;
    if (tokens.empty()) {
        return readings;
    }
    if (const auto kind = AbbreviatedKind(tokens[0].Word)) {
        tokens[0].Word = *kind;
        tokens[0].Key = *kind;
    }
    // The kind: the longest run of leading words that names one, when a name follows it.
    std::size_t kindLength = 0;
    for (std::size_t n = std::min<std::size_t>(3, tokens.size() - 1); n > 0; --n) {
        if (IsKind(JoinKeys(tokens, 0, n, true))) {
            kindLength = n;
            break;
        }
    }
    std::size_t nameStart = kindLength;
    if (kindLength > 0 && nameStart + 1 < tokens.size() && IsArticle(tokens[nameStart].Word)) {
        ++nameStart;
    }
    // Where the house number may begin: at a comma, at a word that starts with a digit, or at
    // a number mark followed by one; the latest first.
    std::vector<std::size_t> cuts;
    for (std::size_t i = nameStart + 1; i < tokens.size(); ++i) {
        const bool digit = IsDigit(tokens[i].Key.front());
        const bool mark = IsNumberMark(tokens[i].Word) && i + 1 < tokens.size() &&
                          IsDigit(tokens[i + 1].Key.front());
        if (tokens[i].AfterComma || digit || mark) {
            cuts.push_back(i);
        }
    }
    cuts.push_back(tokens.size());
    std::sort(cuts.rbegin(), cuts.rend());
    for (const std::size_t cut : cuts) {
        if (cut < tokens.size() && cut > nameStart && IsNumberMark(tokens[cut - 1].Word) &&
            std::find(cuts.begin(), cuts.end(), cut - 1) != cuts.end()) {
            continue; // the mark's own cut reads it
        }
        std::optional<int> number;
        if (cut < tokens.size()) {
            std::string rest;
            for (std::size_t i = cut; i < tokens.size(); ++i) {
                rest += tokens[i].Word;
                rest += ' ';
            }
            number = LeadingHouseNumber(rest);
        }
        if (cut > nameStart) {
            readings.push_back({JoinKeys(tokens, 0, kindLength, true),
                                JoinKeys(tokens, nameStart, cut, false), number});
        }
        if (kindLength > 0) {
            // The kind may be part of the name itself, as in a row written without one.
            readings.push_back({std::string(), JoinKeys(tokens, 0, cut, false), number});
        }
    }
    return readings;
}

AddressChecker::City& AddressChecker::CityStreets(int index) {
    City& city = m_cities[static_cast<std::size_t>(index)];
    if (city.Loaded) {
        return city;
    }
    city.Loaded = true;
    for (const std::string_view file : city.Files) {
        std::optional<std::string> bytes = m_tables(file);
        if (!bytes) {
            continue;
        }
        auto store = std::make_unique<RowStore>();
        store->LoadFromBytes(*bytes);
        bytes.reset();
        for (std::size_t i = 0; i < store->Count(); ++i) {
            const RowFieldViews f = SplitRowView(store->Row(i));
            const std::string_view cap = Trimmed(f.Cap);
            if (cap.empty()) {
                continue;
            }
            // "NAME (DESIGNATION)": the kind is the designation without its article.
            std::string_view name = f.Place;
            std::string_view designation;
            const auto open = f.Place.find('(');
            const auto close = f.Place.find(')', open == std::string_view::npos ? 0 : open);
            if (open != std::string_view::npos && close != std::string_view::npos) {
                name = f.Place.substr(0, open);
                designation = f.Place.substr(open + 1, close - open - 1);
            }
            std::vector<Token> kindWords = Tokenize(designation);
            while (kindWords.size() > 1 && IsArticle(kindWords.back().Word)) {
                kindWords.pop_back();
            }
            std::vector<Token> words = Tokenize(name);
            std::size_t from = 0;
            if (words.size() > 1 && IsArticle(words[0].Word)) {
                from = 1;
            }
            std::string kind = JoinKeys(kindWords, 0, kindWords.size(), true);
            std::string key = JoinKeys(words, from, words.size(), false);
            if (key.empty()) {
                continue;
            }
            if (!kind.empty()) {
                m_kinds.emplace(kind, 0);
            }
            const auto row = static_cast<std::uint32_t>(city.Rows.size());
            city.Rows.push_back({cap, f.Extra, std::move(kind)});
            city.ByName[std::move(key)].push_back(row);
            // A name is often written without its given name: MAZZINI for GIUSEPPE MAZZINI.
            for (std::size_t t = from + 1; t < words.size(); ++t) {
                std::string tail = JoinKeys(words, t, words.size(), false);
                if (tail.size() >= 4 && !IsArticle(words[t].Word)) {
                    city.ByTail[std::move(tail)].push_back(row);
                }
            }
        }
        city.Stores.push_back(std::move(store));
    }
    return city;
}

AddressChecker::Placement AddressChecker::PlaceStreet(City& city, std::string_view street,
                                                      std::string_view number,
                                                      std::string_view& cap) {
    const std::vector<StreetText> readings = ReadStreet(street);
    const std::optional<int> ownNumber = LeadingHouseNumber(number);
    for (const auto* index : {&city.ByName, &city.ByTail}) {
        for (const StreetText& reading : readings) {
            const auto found = index->find(reading.Key);
            if (found == index->end()) {
                continue;
            }
            m_found.clear();
            for (const std::uint32_t r : found->second) {
                const std::string& kind = city.Rows[r].Kind;
                if (reading.Kind.empty() || kind.empty() || kind == reading.Kind) {
                    m_found.push_back(r);
                }
            }
            if (m_found.empty()) {
                continue;
            }
            const std::string_view first = city.Rows[m_found[0]].Cap;
            if (std::all_of(m_found.begin(), m_found.end(),
                            [&](std::uint32_t r) { return city.Rows[r].Cap == first; })) {
                cap = first;
                return Placement::Placed;
            }
            const std::optional<int> n = ownNumber ? ownNumber : reading.Number;
            if (!n) {
                return Placement::NotPlaced;
            }
            // The rows whose runs hold the number; failing that, a row whose list of runs was
            // cut short before it.
            std::string_view within;
            std::string_view beyond;
            bool severalWithin = false;
            bool severalBeyond = false;
            for (const std::uint32_t r : m_found) {
                const HouseNumberRuns runs = ParseHouseNumberRuns(city.Rows[r].Note);
                const std::string_view rowCap = city.Rows[r].Cap;
                if (runs.Contains(*n)) {
                    severalWithin = severalWithin || (!within.empty() && within != rowCap);
                    within = rowCap;
                }
                const bool even = *n % 2 == 0;
                const auto& listed = even ? runs.Even : runs.Odd;
                if ((even ? runs.EvenCut : runs.OddCut) && !listed.empty() &&
                    *n > listed.back().second) {
                    severalBeyond = severalBeyond || (!beyond.empty() && beyond != rowCap);
                    beyond = rowCap;
                }
            }
            if (!within.empty()) {
                if (severalWithin) {
                    return Placement::NotPlaced;
                }
                cap = within;
                return Placement::Placed;
            }
            if (!beyond.empty() && !severalBeyond) {
                cap = beyond;
                return Placement::Placed;
            }
            return Placement::NotPlaced;
        }
    }
    return Placement::NotFound;
}

CheckResult AddressChecker::Check(const Address& address) {
    std::string_view comuneText = Trimmed(address.Comune);
    std::string_view province = address.Province;
    // "Roma (RM)": a province written behind the name.
    if (!comuneText.empty() && comuneText.back() == ')') {
        const auto open = comuneText.rfind('(');
        if (open != std::string_view::npos) {
            const std::string_view inside =
                comuneText.substr(open + 1, comuneText.size() - open - 2);
            if (NameKey(inside).size() == 2) {
                if (Trimmed(province).empty()) {
                    province = inside;
                }
                comuneText = comuneText.substr(0, open);
            }
        }
    }
    m_key.clear();
    AppendKey(m_key, comuneText);
    auto same = m_byName.find(m_key);
    if (same == m_byName.end()) {
        for (const Alias& alias : Aliases) {
            if (alias.Key == m_key) {
                same = m_byName.find(std::string(alias.Comune));
            }
        }
    }
    CheckResult result;
    if (same == m_byName.end()) {
        result.Result = Outcome::UnknownComune;
        return result;
    }
    const Comune* comune = nullptr;
    if (same->second.size() == 1) {
        comune = &m_comuni[same->second[0]];
    } else {
        m_prov.clear();
        AppendKey(m_prov, province);
        for (const std::uint32_t c : same->second) {
            if (!m_prov.empty() && m_comuni[c].Prov == m_prov) {
                comune = &m_comuni[c];
            }
        }
        if (comune == nullptr) {
            result.Result = Outcome::Ambiguous;
            return result;
        }
    }
    result.Prov = comune->Prov;

    std::string_view cap;
    if (comune->City >= 0) {
        // A city of the catalogue: its generic code, unless its streets place the address.
        std::string_view generic = comune->Caps[0];
        for (const std::string_view c : comune->Caps) {
            if (c.size() == 5 && c.substr(2) == "100") {
                generic = c;
            }
        }
        result.Cap = generic;
        City& city = CityStreets(comune->City);
        if (city.Stores.empty() || Trimmed(address.Street).empty()) {
            result.Result = Outcome::StreetNeeded;
            return result;
        }
        switch (PlaceStreet(city, address.Street, address.Number, cap)) {
        case Placement::NotFound:
            result.Result = Outcome::StreetNotFound;
            return result;
        case Placement::NotPlaced:
            result.Result = Outcome::StreetNeeded;
            return result;
        case Placement::Placed:
            break;
        }
    } else if (comune->Caps.size() == 1) {
        cap = comune->Caps[0];
    } else {
        result.Result = Outcome::StreetNeeded;
        return result;
    }
    result.Cap = cap;
    const std::string given = NormalCap(address.Cap);
    if (given.empty()) {
        result.Result = Outcome::Completed;
    } else if (given == cap) {
        result.Result = Outcome::Ok;
    } else {
        result.Result = Outcome::Different;
    }
    return result;
}
