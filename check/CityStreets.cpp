#include "CityStreets.h"

#include "names/HouseNumbers.h"
#include "names/StreetNames.h"
#include "tables/RowFields.h"
#include "text/Blanks.h"

#include <algorithm>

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

void CityStreets::Load(std::vector<std::string> tables, StreetKinds& kinds) {
    StreetWords words;
    StreetWords kindWords;
    ViewKeyMap<std::uint32_t> capNumbers;
    for (std::string& bytes : tables) {
        auto store = std::make_unique<RowStore>();
        store->LoadFromBytes(bytes);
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
            Row& added = m_rows.emplace_back();
            added.Cap = capNumber->second;
            added.Kind = kind;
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
        m_stores.push_back(std::move(store));
    }
    m_byName.Finish();
}

void CityStreets::MakeTails() {
    // A name is often written without its given name: MAZZINI for GIUSEPPE MAZZINI.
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

bool CityStreets::Decide(std::span<const std::uint32_t> rows, std::uint16_t kind,
                         std::optional<int> number, std::string_view& cap) const {
    // The rows of the name that can be the street asked for: of its kind, or of none.
    constexpr std::uint32_t None = ~std::uint32_t{0};
    std::uint32_t first = None;
    bool several = false;
    for (const std::uint32_t r : rows) {
        const Row row = m_rows[r];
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
        cap = m_caps[first];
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
        const Row row = m_rows[r];
        if (!(kind == 0 || row.Kind == 0 || row.Kind == kind)) {
            continue;
        }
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
        if (!severalWithin) {
            cap = m_caps[within];
        }
    } else if (beyond != None && !severalBeyond) {
        cap = m_caps[beyond];
    }
    return true;
}

CityStreets::Placement CityStreets::Place(std::string_view street, std::string_view number,
                                          const StreetKinds& kinds, StreetWords& words,
                                          std::vector<std::size_t>& cuts, std::string_view& cap) {
    words.Read(street);
    const std::size_t count = words.Count();
    if (count == 0) {
        return Placement::NotFound;
    }
    const auto [kindLength, kind] = kinds.Of(words);
    std::size_t nameStart = kindLength;
    if (kindLength > 0 && nameStart + 1 < count && IsArticle(words.Word(nameStart))) {
        ++nameStart;
    }
    // Where the name may end and the house number begin: at a comma, at a word that starts
    // with a digit or at a number mark followed by one, the latest first; the whole text is
    // tried second, so that "Galleria 2 Agosto 1980" keeps its year.
    cuts.clear();
    for (std::size_t i = count - 1; i > nameStart; --i) {
        const std::string_view word = words.Word(i);
        const bool digit = IsDigit(word.front());
        const bool mark = i + 1 < count && IsNumberMark(word) && IsDigit(words.Word(i + 1).front());
        const bool afterMark = i - 1 > nameStart && IsNumberMark(words.Word(i - 1));
        if ((words.AfterComma(i) || digit || mark) && !(digit && afterMark)) {
            cuts.push_back(i);
        }
    }
    cuts.insert(cuts.begin() + (cuts.empty() ? 0 : 1), count);
    const std::optional<int> ownNumber = LeadingHouseNumber(number);
    for (const KeyIndex* index : {&m_byName, &m_byTail}) {
        if (index == &m_byTail && !m_tailsMade) {
            MakeTails();
        }
        for (const std::size_t cut : cuts) {
            const std::optional<int> n = ownNumber ? ownNumber : NumberAt(words, cut);
            // The name after the kind; or the whole, for a row written without a kind.
            for (const bool withKind : {true, false}) {
                if (!withKind && kindLength == 0) {
                    break;
                }
                const std::span<const std::uint32_t> rows =
                    index->Find(withKind ? words.Keys(nameStart, cut) : words.Keys(0, cut));
                if (!rows.empty() && Decide(rows, withKind ? kind : std::uint16_t{0}, n, cap)) {
                    return cap.empty() ? Placement::NotPlaced : Placement::Placed;
                }
            }
        }
    }
    return Placement::NotFound;
}
