#include "CityStreets.h"

#include "names/HouseNumbers.h"
#include "names/NameKey.h"
#include "names/StreetNames.h"
#include "tables/RowFields.h"
#include "text/Blanks.h"

#include <algorithm>
#include <tuple>

namespace {
// A name this much shorter than its table's longest still fills the register's field: a register
// cuts a word where the whole name would not fit, and the cut may leave it a syllable or two
// short (Milano's longest is 20: "ALLEGRANZA GIUS" is 15, "ALBERTI LEON BATT" 17).
constexpr std::size_t FieldSlack = 5;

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

void CityStreets::Load(std::vector<std::string> tables, StreetKinds& kinds) {
    StreetWords words;
    StreetWords kindWords;
    ViewKeyMap<std::uint32_t> capNumbers;
    // A street is the rows of one name and kind, the article of its name included: told by a
    // 64-bit hash of both, the rows sorted by it once all are read.
    std::vector<std::pair<std::uint64_t, std::uint32_t>> streetHashes;
    for (std::string& bytes : tables) {
        auto store = std::make_unique<RowStore>();
        store->LoadFromBytes(bytes);
        const std::size_t firstRow = m_rows.size();
        std::string().swap(bytes);
        for (std::size_t i = 0; i < store->Count(); ++i) {
            const RowFieldViews f = SplitRowView(store->Row(i));
            const std::string_view cap = TrimBlanks(f.Cap);
            if (cap.empty()) {
                continue;
            }
            // "NAME (DESIGNATION)": the kind is the designation without its article.
            const auto [name, designation] = ParsePlaceText(f.Place);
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
            const std::uint16_t kind = kinds.Add(kindWords, kindLength);
            const auto row = static_cast<std::uint32_t>(m_rows.size());
            // Looked up before adding: most rows repeat a CAP, and adding makes a node first.
            auto capNumber = capNumbers.find(cap);
            if (capNumber == capNumbers.end()) {
                capNumber =
                    capNumbers.emplace(std::string(cap), static_cast<std::uint32_t>(m_caps.size()))
                        .first;
                m_caps.emplace_back(cap);
            }
            std::uint64_t hash = 0xCBF29CE484222325ULL ^ kind; // FNV-1a
            for (const char c : words.Keys(0, words.Count())) {
                hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3ULL;
            }
            streetHashes.emplace_back(hash, row);
            Row& added = m_rows.emplace_back();
            added.Cap = capNumber->second;
            added.Kind = kind;
            added.Article = kindLength < kindWords.Count() || from > 0;
            const HouseNumberRuns runs = ParseHouseNumberRuns(f.Extra);
            if (!runs.Empty()) {
                added.Runs = static_cast<std::uint32_t>(m_runList.size() + 1);
                added.OddCut = runs.OddCut;
                added.EvenCut = runs.EvenCut;
                m_runList.emplace_back(static_cast<int>(runs.Odd.size()),
                                       static_cast<int>(runs.Even.size()));
                m_runList.insert(m_runList.end(), runs.Odd.begin(), runs.Odd.end());
                m_runList.insert(m_runList.end(), runs.Even.begin(), runs.Even.end());
            }
            m_byName.Add(key, row);
            m_names.push_back(name);
        }
        // The register's field is as long as its longest name: a name that fills it, or nearly,
        // may have its last word cut short ("ALBERTI LEON BATT").
        std::size_t longest = 0;
        for (std::size_t r = firstRow; r < m_rows.size(); ++r) {
            longest = std::max(longest, m_names[r].size());
        }
        for (std::size_t r = firstRow; r < m_rows.size(); ++r) {
            m_rows[r].Full = m_names[r].size() + FieldSlack >= longest;
        }
        m_stores.push_back(std::move(store));
    }
    m_byName.Finish();
    std::sort(streetHashes.begin(), streetHashes.end());
    std::uint32_t street = 0;
    for (std::size_t i = 0; i < streetHashes.size(); ++i) {
        street += i > 0 && streetHashes[i].first != streetHashes[i - 1].first ? 1 : 0;
        m_rows[streetHashes[i].second].Street = street;
    }
}

void CityStreets::MakeTails() {
    // A name is often written without its given names: MAZZINI for GIUSEPPE MAZZINI. Made when
    // first needed: most addresses name their street as the table does.
    StreetWords words;
    for (std::size_t row = 0; row < m_names.size(); ++row) {
        words.Read(m_names[row]);
        const std::size_t from = words.Count() > 1 && IsArticle(words.Word(0)) ? 1 : 0;
        for (std::size_t t = from + 1; t < words.Count(); ++t) {
            const std::string_view tail = words.Keys(t, words.Count());
            if (tail.size() >= 4 && !IsArticle(words.Word(t))) {
                m_byTail.Add(tail, static_cast<std::uint32_t>(row));
            }
        }
    }
    m_byTail.Finish();
    m_tailsMade = true;
}

std::span<const std::uint32_t> CityStreets::Tails(std::string_view key) {
    if (!m_tailsMade) {
        MakeTails();
    }
    return m_byTail.Find(key);
}

std::span<const std::uint32_t> CityStreets::NamedAndTails(std::span<const std::uint32_t> named,
                                                          std::string_view key) {
    const std::span<const std::uint32_t> tails = Tails(key);
    m_candidates.assign(named.begin(), named.end());
    m_candidates.insert(m_candidates.end(), tails.begin(), tails.end());
    return m_candidates;
}

std::optional<std::uint32_t> CityStreets::DecideStreet(std::span<const std::uint32_t> rows,
                                                       std::optional<int> number) const {
    constexpr std::uint32_t None = ~std::uint32_t{0};
    const std::uint32_t first = m_rows[rows[0]].Cap;
    if (std::all_of(rows.begin(), rows.end(),
                    [&](std::uint32_t r) { return m_rows[r].Cap == first; })) {
        return first;
    }
    if (!number) {
        return std::nullopt; // found, but not placed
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
        const Row row = m_rows[r];
        if (row.Runs == 0) {
            continue; // no runs: neither holds the number nor was cut short before it
        }
        const std::pair<int, int>* runs = m_runList.data() + row.Runs - 1;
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
        return severalWithin ? std::nullopt : std::optional<std::uint32_t>(within);
    }
    if (beyond != None && !severalBeyond) {
        return beyond;
    }
    return std::nullopt;
}

bool CityStreets::HasInitials(std::uint32_t row, std::string_view initials) {
    // The row's first names are the words before the ones the address matched: their first
    // letters, one for each initial.
    StreetWords& words = m_rowWords;
    words.Read(m_names[row]);
    if (words.Count() <= initials.size()) {
        return words.Count() == 1; // a table that writes the surname alone omits them
    }
    for (std::size_t i = 0; i < initials.size(); ++i) {
        if (words.Keys(i, i + 1).front() != initials[i]) {
            return false;
        }
    }
    return true;
}

CityStreets::Found CityStreets::Resolve(std::span<const std::uint32_t> rows, KindWanted kind,
                                        std::optional<int> number, std::string_view initials,
                                        std::string_view& cap) {
    // The rows that can be the street asked for: of its kind, or of none. Most often one row.
    if (rows.size() == 1 && initials.empty()) {
        const Row row = m_rows[rows[0]];
        if (!kind.Fits(row.Kind)) {
            return Found::Nothing;
        }
        m_streets.assign(1, row.Street);
        cap = m_caps[row.Cap];
        return Found::Placed;
    }
    m_fit.clear();
    m_streets.clear();
    for (const std::uint32_t r : rows) {
        const Row row = m_rows[r];
        if (kind.Fits(row.Kind) && (initials.empty() || HasInitials(r, initials))) {
            m_fit.push_back(r);
            if (std::find(m_streets.begin(), m_streets.end(), row.Street) == m_streets.end()) {
                m_streets.push_back(row.Street);
            }
        }
    }
    if (m_fit.empty()) {
        return Found::Nothing;
    }
    // Each street found decides for itself; streets that fit equally place the address only
    // where they agree.
    std::optional<std::uint32_t> placed;
    if (m_streets.size() == 1) {
        placed = DecideStreet(m_fit, number);
    } else {
        for (const std::uint32_t street : m_streets) {
            m_own.clear();
            for (const std::uint32_t r : m_fit) {
                if (m_rows[r].Street == street) {
                    m_own.push_back(r);
                }
            }
            const std::optional<std::uint32_t> decision = DecideStreet(m_own, number);
            if (!decision || (placed && *decision != *placed)) {
                placed.reset();
                break;
            }
            placed = decision;
        }
    }
    if (placed) {
        cap = m_caps[*placed];
        return Found::Placed;
    }
    cap = {};
    return m_streets.size() > 1 ? Found::Ambiguous : Found::NotPlaced;
}

namespace {
// Initials of a first name, "G." or "G.D.": letters each followed by a dot.
bool IsInitials(std::string_view word) {
    if (word.size() < 2 || word.size() % 2 != 0) {
        return false;
    }
    for (std::size_t i = 0; i < word.size(); i += 2) {
        if (!(word[i] >= 'A' && word[i] <= 'Z') || word[i + 1] != '.') {
            return false;
        }
    }
    return true;
}

// A name's words as keys, split wherever a byte is no letter or digit ("A.DEL SARTO" is A, DEL,
// SARTO; "S/MURO" is S, MURO), for matching word by word in any order. For a table's name, cut
// (when not null) tells each word that its register may have cut short: a word ending in a dot
// ("GIOCON."), an initial of one letter ("ABBA GIUSEPPE C"), and the last word of a name that
// fills the register's field (full: "ALBERTI LEON BATT").
void SplitWords(std::string_view text, std::vector<std::string>& out,
                std::vector<bool>* cut = nullptr, bool full = false) {
    out.clear();
    if (cut != nullptr) {
        cut->clear();
    }
    std::string word;
    const auto finish = [&](bool dotted) {
        if (!word.empty()) {
            if (cut != nullptr) {
                cut->push_back(dotted || word.size() == 1);
            }
            out.push_back(std::move(word));
            word.clear();
        }
    };
    for (const char c : text) {
        if (const unsigned char k = NameKeyByte(c)) {
            word += static_cast<char>(k);
        } else {
            finish(c == '.');
        }
    }
    finish(false);
    if (cut != nullptr && full && !cut->empty()) {
        cut->back() = true;
    }
}

// Whether an address's word is a table's word as it stands: the same, or both a saint's title.
bool SameWord(std::string_view address, std::string_view table) {
    return address == table || (IsSaintKey(address) && IsSaintKey(table));
}

// Whether an address's word is a table's word written short: the table's where its register
// shows a cut ("MES." for MESSINA, "C" for CESARE, "BATT" ending a name that fills the field),
// or the address's an initial of it. A word the register writes whole fits only whole: GABBA is
// no GABBANI.
bool WordFitsShort(std::string_view address, std::string_view table, bool tableCut) {
    if (table.size() < address.size()) {
        return tableCut && address.substr(0, table.size()) == table;
    }
    return address.size() == 1 && table.front() == address.front();
}

// How the address's words fit a table's name, in any order.
enum class WordsFit { None, Whole, Part };

// Whether the address's words are all the table's, in any order, where the table may have words
// more (first names left out) and either may have particles more: Whole where every word is the
// table's as it stands, Part where some is written short and another, no particle nor saint's
// title, is whole. The last word that is no particle, the surname in the usual order, must be
// the table's whole or cut to three letters.
WordsFit FitWords(const std::vector<std::string>& address, const std::vector<std::string>& table,
                  const std::vector<bool>& tableCut) {
    std::uint64_t used = 0;
    std::size_t anchor = address.size();
    for (std::size_t i = address.size(); i-- > 0;) {
        if (!IsParticleKey(address[i])) {
            anchor = i;
            break;
        }
    }
    if (anchor == address.size() || table.size() > 64 || address.size() > 64) {
        return WordsFit::None;
    }
    // Words that are the same first, then the ones written short, so that "G. B. Grassi" gives
    // GRASSI to GRASSI before G takes it as an initial.
    std::uint64_t matched = 0;
    bool part = false;
    bool confirmed = false; // a word of the name, no saint's title, is the address's whole
    for (const bool same : {true, false}) {
        for (std::size_t i = 0; i < address.size(); ++i) {
            if ((matched >> i & 1) != 0) {
                continue;
            }
            for (std::size_t j = 0; j < table.size(); ++j) {
                if ((used >> j & 1) == 0 &&
                    (same ? SameWord(address[i], table[j])
                          : WordFitsShort(address[i], table[j], tableCut[j]))) {
                    if (i == anchor && std::min(address[i].size(), table[j].size()) < 3) {
                        return WordsFit::None;
                    }
                    used |= std::uint64_t{1} << j;
                    matched |= std::uint64_t{1} << i;
                    part = part || !same;
                    confirmed = confirmed ||
                                (same && !IsParticleKey(address[i]) && !IsSaintKey(address[i]));
                    break;
                }
            }
        }
    }
    for (std::size_t i = 0; i < address.size(); ++i) {
        if ((matched >> i & 1) == 0 && !IsParticleKey(address[i])) {
            return WordsFit::None;
        }
    }
    // Words written short stand for a name only beside one written whole: "Via Carbonara" is no
    // PASSERONI GIAN CAR, though its last word may be cut.
    if (part && !confirmed) {
        return WordsFit::None;
    }
    return part ? WordsFit::Part : WordsFit::Whole;
}

// Where a house number glued to two letters or more begins in a street's text ("ARMATE59",
// "MANZONI3/A"), or npos.
std::size_t GluedNumber(std::string_view text) {
    std::size_t letters = 0; // the letters just before, in a row
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char k = NameKeyByte(text[i]);
        if (IsDigit(static_cast<char>(k))) {
            if (letters >= 2) {
                return i;
            }
            letters = 0;
        } else {
            letters = k != 0 ? letters + 1 : 0;
        }
    }
    return std::string_view::npos;
}

// A word that begins a house number: its digits, or a number mark and its digits ("N.82").
bool StartsNumber(std::string_view word) {
    if (IsDigit(word.front())) {
        return true;
    }
    // A mark glued to its digits is short: "N.82", "NR.12", "CIV.3".
    if ((word.front() != 'N' && word.front() != 'C') ||
        std::none_of(word.begin(),
                     word.begin() +
                         static_cast<std::ptrdiff_t>(std::min<std::size_t>(word.size(), 6)),
                     [](char c) { return IsDigit(c); })) {
        return false;
    }
    return LeadingHouseNumber(word).has_value();
}
} // namespace

CityStreets::Placement CityStreets::Place(std::string_view street, std::string_view number,
                                          const StreetKinds& kinds, StreetWords& words,
                                          std::vector<std::size_t>& cuts, std::string_view& cap) {
    const Placement placed = PlaceWords(street, number, kinds, words, cuts, cap);
    // A house number glued to a word ("ARMATE59", "MANZONI3/A"): the text again with a blank
    // before it. Looked for only where the text as written is not found: it seldom is so.
    if (placed != Placement::NotFound) {
        return placed;
    }
    const std::size_t glued = GluedNumber(street);
    if (glued == std::string_view::npos) {
        return placed;
    }
    m_spaced.assign(street.substr(0, glued)).append(" ").append(street.substr(glued));
    return PlaceWords(m_spaced, number, kinds, words, cuts, cap);
}

CityStreets::Placement CityStreets::Answer(Found found) {
    return found == Found::Placed      ? Placement::Placed
           : found == Found::Ambiguous ? Placement::Ambiguous
                                       : Placement::NotPlaced;
}

bool CityStreets::ReadAddress(std::string_view street, std::string_view number,
                              const StreetKinds& kinds, Address& a) {
    StreetWords& words = a.Words;
    std::vector<std::size_t>& cuts = a.Cuts;
    words.Read(street);
    const std::size_t count = words.Count();
    if (count == 0) {
        return false;
    }
    std::tie(a.KindLength, a.Kind) = kinds.Of(words);
    std::size_t& nameStart = a.NameStart;
    nameStart = a.KindLength;
    if (a.KindLength > 0 && nameStart + 1 < count && IsArticle(words.Word(nameStart))) {
        ++nameStart;
    }
    // Where the name may end and the house number begin: at a comma, at a word that starts
    // a house number ("12", "N.82") or at a number mark followed by one, the latest first; the
    // whole text is tried second, so that "Galleria 2 Agosto 1980" keeps its year.
    cuts.clear();
    for (std::size_t i = count - 1; i > nameStart; --i) {
        const std::string_view word = words.Word(i);
        const bool digit = StartsNumber(word);
        const bool mark = i + 1 < count && IsNumberMark(word) && IsDigit(words.Word(i + 1).front());
        const bool afterMark = i - 1 > nameStart && IsNumberMark(words.Word(i - 1));
        if ((words.AfterComma(i) || digit || mark) && !(digit && afterMark)) {
            cuts.push_back(i);
        }
    }
    cuts.insert(cuts.begin() + (cuts.empty() ? 0 : 1), count);
    // The house number for each cut: the column's own, or the words after the cut.
    const std::optional<int> ownNumber = LeadingHouseNumber(number);
    m_cutNumbers.clear();
    for (const std::size_t cut : cuts) {
        m_cutNumbers.push_back(ownNumber ? ownNumber : NumberAt(words, cut));
    }
    return true;
}

// The name as the table writes it, where the table may have first names more: a street
// found so, and any other whose name ends so, fit equally. Then only the ones whose name
// ends so.
std::optional<CityStreets::Placement> CityStreets::ByName(Address& a, KindWanted wanted,
                                                          std::string_view& cap) {
    StreetWords& words = a.Words;
    const std::vector<std::size_t>& cuts = a.Cuts;
    const std::size_t nameStart = a.NameStart;
    const std::size_t kindLength = a.KindLength;
    for (const bool exact : {true, false}) {
        for (std::size_t at = 0; at < cuts.size(); ++at) {
            const std::size_t cut = cuts[at];
            // The name after the kind; or the whole, for a row written without a kind.
            for (const bool withKind : {true, false}) {
                if (!withKind && (kindLength == 0 || wanted.Near != nullptr)) {
                    break;
                }
                const std::string_view key =
                    withKind ? words.Keys(nameStart, cut) : words.Keys(0, cut);
                const std::span<const std::uint32_t> named = m_byName.Find(key);
                // A name the table has was tried in the first pass; the second tries the
                // others by their tails.
                if (named.empty() == exact) {
                    continue;
                }
                // A street named as the address writes it, article and all, fits best
                // ("Piazza Maggiore" is not Piazza di Porta Maggiore). One whose article the
                // address left out ("Via Dozza" for Via della Dozza) fits no better than a
                // longer name ending so (Via Giuseppe Dozza).
                const bool article = withKind && nameStart > kindLength;
                std::span<const std::uint32_t> candidates = named;
                if (!std::any_of(named.begin(), named.end(),
                                 [&](std::uint32_t r) { return m_rows[r].Article == article; })) {
                    candidates = NamedAndTails(named, key);
                }
                const Found found = Resolve(candidates, withKind ? wanted : KindWanted{},
                                            m_cutNumbers[at], {}, cap);
                if (found != Found::Nothing) {
                    return Answer(found);
                }
            }
        }
    }
    return std::nullopt;
}

// Word by word in any order: a city that writes surnames first and cuts words short ("ABBA
// GIUSEPPE C" for Via Giuseppe Cesare Abba, "A.DEL SARTO"), or leaves a particle out ("VII
// NOVEMBRE 1944" for Piazza VII Novembre). Where one street fits; the names that fit whole,
// or else (partToo) also those that fit with a word written short.
std::optional<CityStreets::Placement> CityStreets::ByWords(Address& a, KindWanted wanted,
                                                           bool partToo, std::string_view& cap) {
    StreetWords& words = a.Words;
    const std::vector<std::size_t>& cuts = a.Cuts;
    const std::size_t nameStart = a.NameStart;
    if (!a.WordFitsReady) {
        // Made when first needed, once for every pass: most addresses are found by name.
        a.WordFitsReady = true;
        m_wordFits.resize(std::max(m_wordFits.size(), cuts.size()));
        m_wordFitsMade.assign(cuts.size(), false);
    }
    for (std::size_t at = 0; at < cuts.size(); ++at) {
        std::vector<std::pair<std::uint32_t, bool>>& fits = m_wordFits[at];
        if (!m_wordFitsMade[at]) {
            m_wordFitsMade[at] = true;
            fits.clear();
            std::string name;
            for (std::size_t i = nameStart; i < cuts[at]; ++i) {
                name.append(words.Word(i)).append(" ");
            }
            SplitWords(name, m_addressWords);
            const auto anchor =
                std::find_if(m_addressWords.rbegin(), m_addressWords.rend(),
                             [](const std::string& w) { return !IsParticleKey(w); });
            if (anchor == m_addressWords.rend() || anchor->size() < 3) {
                continue;
            }
            for (const std::uint32_t r : WordStarts(std::string_view(*anchor).substr(0, 3))) {
                SplitWords(m_names[r], m_tableWords, &m_tableCuts, m_rows[r].Full);
                const WordsFit fit = FitWords(m_addressWords, m_tableWords, m_tableCuts);
                if (fit != WordsFit::None) {
                    fits.emplace_back(r, fit == WordsFit::Whole);
                }
            }
        }
        m_candidates.clear();
        for (const auto& [r, whole] : fits) {
            if (whole || partToo) {
                m_candidates.push_back(r);
            }
        }
        const Found found = Resolve(m_candidates, wanted, m_cutNumbers[at], {}, cap);
        if (found != Found::Nothing) {
            return m_streets.size() == 1 ? Answer(found) : Placement::Ambiguous;
        }
    }
    return std::nullopt;
}

// Initials or first names the table has not: the surname alone, where one street fits.
std::optional<CityStreets::Placement> CityStreets::BySurname(Address& a, KindWanted wanted,
                                                             std::string_view& cap) {
    StreetWords& words = a.Words;
    const std::vector<std::size_t>& cuts = a.Cuts;
    const std::size_t nameStart = a.NameStart;
    for (std::size_t at = 0; at < cuts.size(); ++at) {
        const std::size_t cut = cuts[at];
        const std::optional<int> n = m_cutNumbers[at];
        std::string initials;
        std::size_t from = nameStart;
        while (from + 1 < cut && IsInitials(words.Word(from))) {
            for (const char c : words.Word(from)) {
                initials += c != '.' ? c : '\0';
            }
            ++from;
        }
        initials.erase(std::remove(initials.begin(), initials.end(), '\0'), initials.end());
        if (!initials.empty()) {
            const std::string_view key = words.Keys(from, cut);
            const Found found =
                Resolve(NamedAndTails(m_byName.Find(key), key), wanted, n, initials, cap);
            if (found != Found::Nothing) {
                return m_streets.size() == 1 ? Answer(found) : Placement::Ambiguous;
            }
        }
        for (std::size_t t = std::max(from, nameStart + 1); t < cut; ++t) {
            const std::string_view key = words.Keys(t, cut);
            if (key.size() < 4) {
                break;
            }
            if (IsParticleKey(words.Keys(t - 1, t))) {
                continue; // "Antonello da Messina" is no Messina with first names
            }
            const std::span<const std::uint32_t> named = m_byName.Find(key);
            if (named.empty()) {
                continue;
            }
            const Found found = Resolve(named, wanted, n, {}, cap);
            if (found != Found::Nothing) {
                return m_streets.size() == 1 ? Answer(found) : Placement::Ambiguous;
            }
        }
    }
    return std::nullopt;
}

CityStreets::Placement CityStreets::PlaceWords(std::string_view street, std::string_view number,
                                               const StreetKinds& kinds, StreetWords& words,
                                               std::vector<std::size_t>& cuts,
                                               std::string_view& cap) {
    Address a{words, cuts};
    if (!ReadAddress(street, number, kinds, a)) {
        return Placement::NotFound;
    }
    // Most addresses name their street as the table does, in its kind.
    const KindWanted same{a.Kind, nullptr};
    if (const auto placed = ByName(a, same, cap)) {
        return *placed;
    }
    // A name that fits whole first, of the address's kind and then of a near one, so that a
    // near kind's street whose name fits whole ("Via Majno" for MAJNO LUIGI (VIALE)) comes
    // before one of the address's kind that fits only with a word written short; then the
    // surname alone.
    const KindWanted near{a.Kind, &kinds};
    const auto wanted = [&](bool nearToo) { return nearToo ? near : same; };
    const bool nearKinds = a.Kind != 0;
    if (const auto placed = ByWords(a, same, false, cap)) {
        return *placed;
    }
    if (nearKinds) {
        if (const auto placed = ByName(a, near, cap)) {
            return *placed;
        }
        if (const auto placed = ByWords(a, near, false, cap)) {
            return *placed;
        }
    }
    for (const bool nearToo : {false, true}) {
        if (nearToo && !nearKinds) {
            break;
        }
        if (const auto placed = ByWords(a, wanted(nearToo), true, cap)) {
            return *placed;
        }
    }
    for (const bool nearToo : {false, true}) {
        if (nearToo && !nearKinds) {
            break;
        }
        if (const auto placed = BySurname(a, wanted(nearToo), cap)) {
            return *placed;
        }
    }
    return Placement::NotFound;
}

std::span<const std::uint32_t> CityStreets::WordStarts(std::string_view start) {
    if (!m_wordStartsMade) {
        // Made when first needed: every word of every name by its first three letters.
        std::vector<std::string> split;
        for (std::uint32_t row = 0; row < m_names.size(); ++row) {
            SplitWords(m_names[row], split);
            std::sort(split.begin(), split.end());
            split.erase(std::unique(split.begin(), split.end()), split.end());
            for (const std::string& w : split) {
                if (w.size() >= 3 && !IsParticleKey(w)) {
                    m_byWordStart.Add(std::string_view(w).substr(0, 3), row);
                }
            }
        }
        m_byWordStart.Finish();
        m_wordStartsMade = true;
    }
    return m_byWordStart.Find(start);
}
