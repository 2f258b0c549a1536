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

// Each cp1252 byte as its key byte (PlainUpperCp1252 when a letter or digit), or 0.
const std::array<unsigned char, 256>& KeyTable() {
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> t{};
        for (std::size_t i = 0; i < t.size(); ++i) {
            const unsigned char u = PlainUpperCp1252(static_cast<unsigned char>(i));
            t[i] = IsKeyByte(u) ? u : 0;
        }
        return t;
    }();
    return table;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

void AppendKey(std::string& key, std::string_view text) {
    const auto& keys = KeyTable();
    for (const char c : text) {
        if (const unsigned char k = keys[static_cast<unsigned char>(c)]) {
            key += static_cast<char>(k);
        }
    }
}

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

// A word of up to seven bytes and its length in one number, so that a word is matched against
// the short forms by comparing numbers.
constexpr std::uint64_t PackedWord(std::string_view word) {
    std::uint64_t packed = word.size();
    for (std::size_t i = 0; i < word.size(); ++i) {
        packed |= std::uint64_t{static_cast<unsigned char>(word[i])} << (8 * (i + 1));
    }
    return packed;
}

constexpr auto PackedAbbreviations = [] {
    std::array<std::uint64_t, std::size(Abbreviations)> packed{};
    for (std::size_t i = 0; i < packed.size(); ++i) {
        packed[i] = PackedWord(Abbreviations[i].Text);
    }
    return packed;
}();

std::optional<std::string_view> AbbreviatedKind(std::string_view word) {
    if (word.empty() || word.size() > 6) {
        return std::nullopt;
    }
    const std::uint64_t packed = PackedWord(word);
    for (std::size_t i = 0; i < PackedAbbreviations.size(); ++i) {
        if (PackedAbbreviations[i] == packed) {
            return Abbreviations[i].Kind;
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
    if (word.empty() || (word[0] != 'N' && word[0] != 'C')) {
        return false;
    }
    return word == "N" || word == "N." || word == "NR" || word == "NR." || word == "NUM" ||
           word == "NUM." || word == "N\xBA" || word == "N\xB0" || word == "CIV" ||
           word == "CIV." || word == "CIVICO";
}

bool IsSeparator(unsigned char c) {
    return c <= ' ' || c == 0xA0 || c == ',' || c == ';';
}

unsigned char PlainApostrophe(unsigned char c) {
    return c == 0x91 || c == 0x92 || c == 0x60 || c == 0xB4 ? '\'' : c;
}

// In "V.CAVOUR", written without a blank, the abbreviation is a word of its own: where the
// first word splits, or npos.
std::size_t AbbreviationSplit(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size() && IsSeparator(static_cast<unsigned char>(text[begin]))) {
        ++begin;
    }
    std::size_t end = begin;
    while (end < text.size() && !IsSeparator(static_cast<unsigned char>(text[end]))) {
        ++end;
    }
    // Only a first word with a dot inside can hold a short form and more.
    if (end - begin > 16 || text.substr(begin, end - begin).find('.') == std::string_view::npos) {
        return std::string_view::npos;
    }
    char word[16];
    for (std::size_t i = begin; i < end; ++i) {
        word[i - begin] = static_cast<char>(PlainUpperCp1252(static_cast<unsigned char>(text[i])));
    }
    const std::string_view first(word, end - begin);
    if (AbbreviatedKind(first)) {
        return std::string_view::npos;
    }
    for (std::size_t dot = first.find('.'); dot != std::string_view::npos && dot + 1 < first.size();
         dot = first.find('.', dot + 1)) {
        if (AbbreviatedKind(first.substr(0, dot + 1))) {
            return begin + dot + 1;
        }
    }
    return std::string_view::npos;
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
        StreetWords mark;
        mark.Read(text.substr(0, i));
        if (mark.Count() > 1 || (mark.Count() == 1 && !IsNumberMark(mark.Word(0)))) {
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

namespace {
// What Read does with each cp1252 byte, looked up once per byte.
struct alignas(4) ByteClass {
    unsigned char Key = 0;   // its key byte, or 0 when it is not a letter or digit
    unsigned char Upper = 0; // the byte as it stands in a word
    unsigned char Kind = 0;  // one of the kinds below
    unsigned char Unused = 0;
};
enum : unsigned char { WordByte, Blank, Comma, Apostrophe };

const std::array<ByteClass, 256>& ByteClasses() {
    static const std::array<ByteClass, 256> table = [] {
        std::array<ByteClass, 256> t{};
        const auto& keys = KeyTable();
        for (std::size_t i = 0; i < t.size(); ++i) {
            const unsigned char c = PlainApostrophe(static_cast<unsigned char>(i));
            ByteClass& b = t[i];
            b.Key = keys[c];
            b.Upper = b.Key != 0 ? b.Key : PlainUpperCp1252(c);
            b.Kind = c == ',' || c == ';' ? Comma
                     : IsSeparator(c)     ? Blank
                     : c == '\''          ? Apostrophe
                                          : WordByte;
        }
        return t;
    }();
    return table;
}

// The longest kind an abbreviation stands for: a word's key may grow by that much.
constexpr std::size_t LongestAbbreviatedKind = [] {
    std::size_t longest = 0;
    for (const Abbreviation& a : Abbreviations) {
        longest = std::max(longest, a.Kind.size());
    }
    return longest;
}();
} // namespace

void StreetWords::Read(std::string_view text) {
    m_words.clear();
    // Both buffers are only grown: a word is written through a pointer, and the spans say where
    // each lies, so that a row costs no allocation and no bounds check per byte.
    if (m_text.size() < text.size()) {
        m_text.resize(text.size());
    }
    if (m_keys.size() < text.size() + LongestAbbreviatedKind) {
        m_keys.resize(text.size() + LongestAbbreviatedKind);
    }
    char* const out = m_text.data();
    char* const keyOut = m_keys.data();
    std::uint32_t textEnd = 0;
    std::uint32_t keyEnd = 0;
    Span current{0, 0, 0, 0, false};
    bool comma = false;
    const auto finish = [&] {
        current.WordEnd = textEnd;
        current.KeyEnd = keyEnd;
        if (current.KeyEnd > current.KeyBegin) {
            current.AfterComma = comma;
            comma = false;
            m_words.push_back(current);
            if (m_words.size() == 1) {
                // The first word may be a kind written short: its key is the kind's.
                const std::string_view word(out + current.WordBegin,
                                            current.WordEnd - current.WordBegin);
                if (const auto kind = AbbreviatedKind(word)) {
                    std::copy(kind->begin(), kind->end(), keyOut + current.KeyBegin);
                    keyEnd = current.KeyBegin + static_cast<std::uint32_t>(kind->size());
                    m_words.back().KeyEnd = keyEnd;
                }
            }
        } else {
            textEnd = current.WordBegin;
        }
        current.WordBegin = textEnd;
        current.KeyBegin = keyEnd;
    };
    const auto& classes = ByteClasses();
    const std::size_t size = text.size();
    std::size_t split = AbbreviationSplit(text);
    std::size_t i = 0;
    for (;;) {
        // The bytes of a word, up to the split, in a loop of its own whose counters stay in
        // registers: the byte stores could otherwise alias the ones finish shares.
        const std::size_t stop = split < size ? split : size;
        std::uint32_t t = textEnd;
        std::uint32_t k = keyEnd;
        while (i < stop) {
            const ByteClass b = classes[static_cast<unsigned char>(text[i])];
            if (b.Kind != WordByte) {
                break;
            }
            out[t++] = static_cast<char>(b.Upper);
            keyOut[k] = static_cast<char>(b.Key);
            k += b.Key != 0 ? 1 : 0;
            ++i;
        }
        textEnd = t;
        keyEnd = k;
        if (i == split) {
            finish();
            split = std::string_view::npos;
            continue;
        }
        if (i == size) {
            break;
        }
        const unsigned char kind = classes[static_cast<unsigned char>(text[i])].Kind;
        ++i;
        if (kind == Apostrophe) {
            out[textEnd++] = '\'';
            finish();
            continue;
        }
        finish();
        comma = comma || kind == Comma;
    }
    finish();
}

std::string_view StreetWords::Word(std::size_t i) const {
    return std::string_view(m_text).substr(m_words[i].WordBegin,
                                           m_words[i].WordEnd - m_words[i].WordBegin);
}

std::string_view StreetWords::Keys(std::size_t from, std::size_t to) const {
    if (from >= to) {
        return {};
    }
    return std::string_view(m_keys).substr(m_words[from].KeyBegin,
                                           m_words[to - 1].KeyEnd - m_words[from].KeyBegin);
}

AddressChecker::AddressChecker(TableSource tables) : m_tables(std::move(tables)) {
    StreetWords kindWords;
    // The kinds the importer writes; reading them folds away their accents.
    for (const std::string_view kind : StreetDesignations()) {
        kindWords.Read(kind);
        AddKind(kindWords, kindWords.Count());
    }
    const std::optional<std::string> localita = m_tables("localita.txt");
    if (!localita) {
        throw CheckError("no locality table localita.txt beside the program");
    }
    m_localita.LoadFromBytes(*localita);
    KeyMap<std::vector<std::uint32_t>> byName;
    std::vector<std::vector<std::string_view>> caps;
    for (std::size_t i = 0; i < m_localita.Count(); ++i) {
        const RowFieldViews f = SplitRowView(m_localita.Row(i));
        const std::string_view cap = Trimmed(f.Cap);
        std::string key = NameKey(f.Place);
        if (key.empty() || cap.empty()) {
            continue;
        }
        std::vector<std::uint32_t>& same = byName[std::move(key)];
        const auto comune = std::find_if(same.begin(), same.end(), [&](std::uint32_t c) {
            return ProvOf(m_comuni[c]) == Trimmed(f.Prov);
        });
        if (comune == same.end()) {
            same.push_back(static_cast<std::uint32_t>(m_comuni.size()));
            Comune& added = m_comuni.emplace_back();
            SetTexts(added, Trimmed(f.Prov), cap);
            added.CapCount = 1;
            caps.push_back({cap});
        } else if (std::find(caps[*comune].begin(), caps[*comune].end(), cap) ==
                   caps[*comune].end()) {
            caps[*comune].push_back(cap);
            if (m_comuni[*comune].CapCount < 0xFFFF) {
                ++m_comuni[*comune].CapCount;
            }
        }
    }
    for (int index = 1; index < TableCount; ++index) {
        const TableEntry entry = *TableCatalogue(index);
        const auto same = byName.find(NameKey(ComuneOfCity(entry)));
        if (same == byName.end()) {
            continue;
        }
        for (const std::uint32_t c : same->second) {
            Comune& comune = m_comuni[c];
            if (ProvOf(comune) != CityProvince(index)) {
                continue;
            }
            if (comune.City < 0) {
                comune.City = static_cast<int>(m_cities.size());
                m_cities.emplace_back();
                // Its generic code: the one of the zoned city's CAPs that ends in 100.
                for (const std::string_view code : caps[c]) {
                    if (code.size() == 5 && code.substr(2) == "100") {
                        const std::string prov(ProvOf(comune));
                        SetTexts(comune, prov, code);
                    }
                }
            }
            m_cities[static_cast<std::size_t>(comune.City)].Files.push_back(entry.FileName);
        }
    }
    for (const auto& [key, comuni] : byName) {
        for (const std::uint32_t c : comuni) {
            m_byName.Add(key, c);
        }
    }
    m_byName.Finish();
}

AddressChecker::~AddressChecker() = default;

void AddressChecker::SetTexts(Comune& c, std::string_view prov, std::string_view cap) {
    prov = prov.substr(0, 255);
    cap = cap.substr(0, 255);
    c.ProvLength = static_cast<std::uint8_t>(prov.size());
    c.CapLength = static_cast<std::uint8_t>(cap.size());
    if (prov.size() + cap.size() <= sizeof c.Texts) {
        std::copy(prov.begin(), prov.end(), c.Texts);
        std::copy(cap.begin(), cap.end(), c.Texts + prov.size());
        return;
    }
    const auto offset = static_cast<std::uint32_t>(m_comuneTexts.size());
    m_comuneTexts.append(prov).append(cap);
    std::memcpy(c.Texts, &offset, sizeof offset);
}

std::uint16_t AddressChecker::AddKind(const StreetWords& words, std::size_t count) {
    if (count == 0) {
        return 0;
    }
    const std::string_view key = words.Keys(0, count);
    auto number = m_kindNumbers.find(key);
    if (number != m_kindNumbers.end()) {
        return number->second;
    }
    const auto kind = static_cast<std::uint16_t>(m_kindNumbers.size() + 1);
    m_kindNumbers.emplace(std::string(key), kind);
    KindStart& start = m_kinds[std::string(words.Keys(0, 1))];
    if (count == 1) {
        start.Single = kind;
    } else {
        start.Longer.push_back({std::string(key), count, kind});
    }
    return kind;
}

std::pair<std::size_t, std::uint16_t> AddressChecker::KindOf(const StreetWords& words) const {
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

AddressChecker::City& AddressChecker::CityStreets(int index) {
    City& city = m_cities[static_cast<std::size_t>(index)];
    if (city.Loaded) {
        return city;
    }
    city.Loaded = true;
    StreetWords words;
    StreetWords kindWords;
    KeyMap<std::uint32_t> capNumbers;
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
            kindWords.Read(designation);
            std::size_t kindLength = kindWords.Count();
            while (kindLength > 1 && IsArticle(kindWords.Word(kindLength - 1))) {
                --kindLength;
            }
            words.Read(name);
            const std::size_t from = words.Count() > 1 && IsArticle(words.Word(0)) ? 1 : 0;
            const std::string_view key = words.Keys(from, words.Count());
            if (key.empty()) {
                continue;
            }
            const std::uint16_t kind = AddKind(kindWords, kindLength);
            const auto row = static_cast<std::uint32_t>(city.Rows.size());
            // Looked up before adding: most rows repeat a CAP, and adding makes a node first.
            auto capNumber = capNumbers.find(cap);
            if (capNumber == capNumbers.end()) {
                capNumber =
                    capNumbers
                        .emplace(std::string(cap), static_cast<std::uint32_t>(city.Caps.size()))
                        .first;
                city.Caps.emplace_back(cap);
            }
            Row& added = city.Rows.emplace_back();
            added.Cap = capNumber->second;
            added.Kind = kind;
            const HouseNumberRuns runs = ParseHouseNumberRuns(f.Extra);
            if (!runs.Empty()) {
                added.Runs = static_cast<std::uint32_t>(city.RunList.size() + 1);
                added.OddCut = runs.OddCut;
                added.EvenCut = runs.EvenCut;
                city.RunList.emplace_back(static_cast<int>(runs.Odd.size()),
                                          static_cast<int>(runs.Even.size()));
                city.RunList.insert(city.RunList.end(), runs.Odd.begin(), runs.Odd.end());
                city.RunList.insert(city.RunList.end(), runs.Even.begin(), runs.Even.end());
            }
            city.ByName.Add(key, row);
            city.Names.push_back(name);
        }
        city.Stores.push_back(std::move(store));
    }
    city.ByName.Finish();
    return city;
}

void AddressChecker::MakeTails(City& city) {
    // A name is often written without its given name: MAZZINI for GIUSEPPE MAZZINI.
    StreetWords words;
    for (std::size_t row = 0; row < city.Names.size(); ++row) {
        words.Read(city.Names[row]);
        const std::size_t from = words.Count() > 1 && IsArticle(words.Word(0)) ? 1 : 0;
        for (std::size_t t = from + 1; t < words.Count(); ++t) {
            const std::string_view tail = words.Keys(t, words.Count());
            if (tail.size() >= 4 && !IsArticle(words.Word(t))) {
                city.ByTail.Add(tail, static_cast<std::uint32_t>(row));
            }
        }
    }
    city.ByTail.Finish();
    city.TailsMade = true;
}

bool AddressChecker::Decide(const City& city, std::span<const std::uint32_t> rows,
                            std::uint16_t kind, std::optional<int> number,
                            std::string_view& cap) const {
    // The rows of the name that can be the street asked for: of its kind, or of none.
    constexpr std::uint32_t None = ~std::uint32_t{0};
    std::uint32_t first = None;
    bool several = false;
    for (const std::uint32_t r : rows) {
        const Row row = city.Rows[r];
        if (kind == 0 || row.Kind == 0 || row.Kind == kind) {
            several = several || (first != None && row.Cap != first);
            first = first == None ? row.Cap : first;
        }
    }
    if (first == None) {
        return false;
    }
    cap = {};
    if (!several) {
        cap = city.Caps[first];
        return true;
    }
    if (!number) {
        return true; // found, but not placed
    }
    // The rows whose runs hold the number; failing that, a row whose list of runs was cut
    // short before it.
    const int n = *number;
    const bool even = n % 2 == 0;
    std::uint32_t within = None;
    std::uint32_t beyond = None;
    bool severalWithin = false;
    bool severalBeyond = false;
    for (const std::uint32_t r : rows) {
        const Row row = city.Rows[r];
        if (!(kind == 0 || row.Kind == 0 || row.Kind == kind)) {
            continue;
        }
        if (row.Runs == 0) {
            continue; // no runs: neither holds the number nor was cut short before it
        }
        const std::pair<int, int>* runs = city.RunList.data() + row.Runs - 1;
        const auto [odd, evenCount] = runs[0];
        const std::pair<int, int>* listed = even ? runs + 1 + odd : runs + 1;
        const int count = even ? evenCount : odd;
        const std::uint32_t rowCap = row.Cap;
        if (std::any_of(listed, listed + count,
                        [n](const auto& run) { return n >= run.first && n <= run.second; })) {
            severalWithin = severalWithin || (within != None && within != rowCap);
            within = rowCap;
        }
        if ((even ? row.EvenCut : row.OddCut) && count > 0 && n > listed[count - 1].second) {
            severalBeyond = severalBeyond || (beyond != None && beyond != rowCap);
            beyond = rowCap;
        }
    }
    if (within != None) {
        if (!severalWithin) {
            cap = city.Caps[within];
        }
    } else if (beyond != None && !severalBeyond) {
        cap = city.Caps[beyond];
    }
    return true;
}

namespace {
// The number that begins at a word: its digits, or those of the word after a number mark.
std::optional<int> NumberAt(const StreetWords& words, std::size_t at) {
    if (at >= words.Count()) {
        return std::nullopt;
    }
    if (IsNumberMark(words.Word(at))) {
        ++at;
    }
    return at < words.Count() ? LeadingHouseNumber(words.Word(at)) : std::nullopt;
}
} // namespace

AddressChecker::Placement AddressChecker::PlaceStreet(City& city, std::string_view street,
                                                      std::string_view number,
                                                      std::string_view& cap) {
    StreetWords& words = m_words;
    words.Read(street);
    const std::size_t count = words.Count();
    if (count == 0) {
        return Placement::NotFound;
    }
    const auto [kindLength, kind] = KindOf(words);
    std::size_t nameStart = kindLength;
    if (kindLength > 0 && nameStart + 1 < count && IsArticle(words.Word(nameStart))) {
        ++nameStart;
    }
    // Where the name may end and the house number begin: at a comma, at a word that starts
    // with a digit or at a number mark followed by one, the latest first; the whole text is
    // tried second, so that "Galleria 2 Agosto 1980" keeps its year.
    m_cuts.clear();
    for (std::size_t i = count - 1; i > nameStart; --i) {
        const std::string_view word = words.Word(i);
        const bool digit = IsDigit(word.front());
        const bool mark = i + 1 < count && IsNumberMark(word) && IsDigit(words.Word(i + 1).front());
        const bool afterMark = i - 1 > nameStart && IsNumberMark(words.Word(i - 1));
        if ((words.AfterComma(i) || digit || mark) && !(digit && afterMark)) {
            m_cuts.push_back(i);
        }
    }
    m_cuts.insert(m_cuts.begin() + (m_cuts.empty() ? 0 : 1), count);
    const std::optional<int> ownNumber = LeadingHouseNumber(number);
    for (const auto* index : {&city.ByName, &city.ByTail}) {
        if (index == &city.ByTail && !city.TailsMade) {
            MakeTails(city);
        }
        for (const std::size_t cut : m_cuts) {
            const std::optional<int> n = ownNumber ? ownNumber : NumberAt(words, cut);
            // The name after the kind; or the whole, for a row written without a kind.
            for (const bool withKind : {true, false}) {
                if (!withKind && kindLength == 0) {
                    break;
                }
                const std::span<const std::uint32_t> rows =
                    index->Find(withKind ? words.Keys(nameStart, cut) : words.Keys(0, cut));
                if (!rows.empty() &&
                    Decide(city, rows, withKind ? kind : std::uint16_t{0}, n, cap)) {
                    return cap.empty() ? Placement::NotPlaced : Placement::Placed;
                }
            }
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
    std::span<const std::uint32_t> same = m_byName.Find(m_key);
    if (same.empty()) {
        for (const Alias& alias : Aliases) {
            if (alias.Key == m_key) {
                same = m_byName.Find(alias.Comune);
            }
        }
    }
    CheckResult result;
    if (same.empty()) {
        result.Result = Outcome::UnknownComune;
        return result;
    }
    const Comune* comune = nullptr;
    if (same.size() == 1) {
        comune = &m_comuni[same[0]];
    } else {
        m_prov.clear();
        AppendKey(m_prov, province);
        for (const std::uint32_t c : same) {
            if (!m_prov.empty() && ProvOf(m_comuni[c]) == m_prov) {
                comune = &m_comuni[c];
            }
        }
        if (comune == nullptr) {
            result.Result = Outcome::Ambiguous;
            return result;
        }
    }
    result.Prov = ProvOf(*comune);

    std::string_view cap;
    if (comune->City >= 0) {
        // A city of the catalogue: its generic code, unless its streets place the address.
        result.Cap = CapOf(*comune);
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
    } else if (comune->CapCount == 1) {
        cap = CapOf(*comune);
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
