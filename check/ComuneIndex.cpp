#include "ComuneIndex.h"

#include "names/ComuneNames.h"
#include "names/NameKey.h"
#include "names/PlaceNames.h"
#include "tables/Catalogue.h"
#include "tables/RowFields.h"
#include "tables/RowStore.h"
#include "text/Blanks.h"

#include <algorithm>
#include <optional>
#include <span>
#include <utility>

namespace {
// A name cut short by its source stands for the one name it begins when it is this long.
constexpr std::size_t ShortestCutName = 20;
// The second half of a name in two languages, cut short by its source, is looked for as the
// beginning of a name when its key is this long; alone, with no first half to agree with, when it
// is as long as the second.
constexpr std::size_t ShortestCutHalf = 2;
constexpr std::size_t ShortestCutHalfAlone = 8;

// A name's key as sources write it loosely: saints cut short, J for I, German letters written
// out.
std::string LooseKey(std::string_view name) {
    std::string key = LooseNameKey(name);
    FoldWrittenOutLetters(key);
    return key;
}

std::optional<std::uint32_t> CapNumber(std::string_view cap) {
    if (cap.size() != 5) {
        return std::nullopt;
    }
    std::uint32_t n = 0;
    for (const char c : cap) {
        if (!IsDigit(c)) {
            return std::nullopt;
        }
        n = n * 10 + static_cast<std::uint32_t>(c - '0');
    }
    return n;
}

// The generic code of a comune with postal zones before they were made, from its CAPs in
// ascending order: a provincial capital's zones follow its province's two digits and a 1, or a 9
// for the provinces made in 1992 (Rimini's 479, Verbania's 289), and are numbered from 21; its
// generic code ended in 00. Zero for CAPs of another kind.
std::uint32_t FormerGenericCode(std::span<const std::uint32_t> caps) {
    constexpr std::uint32_t FirstZone = 21;
    if (caps.size() < 2) {
        return 0;
    }
    const std::uint32_t head = caps.front() / 100;
    const bool zones = std::all_of(caps.begin(), caps.end(), [&](std::uint32_t cap) {
        return cap / 100 == head && cap % 100 >= FirstZone;
    });
    return zones && (head % 10 == 1 || head % 10 == 9) ? head * 100 : 0;
}

// Adds a value to a short list once.
void AddOnce(std::vector<std::uint32_t>& list, std::uint32_t value) {
    if (std::find(list.begin(), list.end(), value) == list.end()) {
        list.push_back(value);
    }
}
} // namespace

// What the tables' reading keeps until every name is in.
struct ComuneIndex::Loading {
    RowStore Comuni; // comuni-cap.txt: the texts of todaysNames lie here and in Others
    RowStore Others; // comuni-nomi.txt
    ViewKeyMap<std::uint32_t> ByCode;
    // Each comune's names of today: the official one first, then any in the second language.
    std::vector<std::vector<std::string_view>> TodaysNames;
    ViewKeyMap<std::vector<std::uint32_t>> ByOfficialKey;

    std::span<const std::uint32_t> OfficialsNamed(std::string_view name) const {
        const auto found = ByOfficialKey.find(NameKey(name));
        return found == ByOfficialKey.end() ? std::span<const std::uint32_t>()
                                            : std::span<const std::uint32_t>(found->second);
    }
};

ComuneIndex::ComuneIndex(std::string_view comuniCap, std::string_view comuniNomi,
                         std::string_view localities) {
    Loading loading;
    AddComuni(comuniCap, loading);
    AddCities(loading);
    AddOtherNames(comuniNomi, loading);
    AddJoinedNames(loading);
    for (const ComuneShortForm& form : ComuneShortForms()) {
        for (const std::uint32_t c : loading.OfficialsNamed(form.Comune)) {
            AddName(form.Name, c, ProvOf(m_comuni[c]), NameKind::Today);
        }
    }
    AddPlaces(localities, loading.ByCode);
    m_exact.Finish();
}

void ComuneIndex::AddComuni(std::string_view comuniCap, Loading& loading) {
    loading.Comuni.LoadFromBytes(comuniCap);
    const RowStore& rows = loading.Comuni;
    m_capsBegin.push_back(0);
    for (std::size_t i = 0; i < rows.Count(); ++i) {
        const RowFieldViews f = SplitRowView(rows.Row(i));
        const std::string_view name = TrimBlanks(f.Place);
        const std::string_view prov = TrimBlanks(f.Prov);
        std::string key = NameKey(name);
        if (key.empty()) {
            continue;
        }
        const auto index = static_cast<std::uint32_t>(m_comuni.size());
        Comune& comune = m_comuni.emplace_back();
        std::string_view first;
        std::size_t begin = m_caps.size();
        for (std::string_view caps = f.Cap; !caps.empty();) {
            const std::size_t blank = caps.find(' ');
            const std::string_view cap = caps.substr(0, blank);
            caps = blank == std::string_view::npos ? std::string_view() : caps.substr(blank + 1);
            if (const auto number = CapNumber(cap)) {
                first = first.empty() ? cap : first;
                m_caps.push_back(*number);
            }
        }
        std::sort(m_caps.begin() + static_cast<std::ptrdiff_t>(begin), m_caps.end());
        m_caps.erase(std::unique(m_caps.begin() + static_cast<std::ptrdiff_t>(begin), m_caps.end()),
                     m_caps.end());
        m_capsBegin.push_back(static_cast<std::uint32_t>(m_caps.size()));
        comune.CapCount =
            static_cast<std::uint16_t>(std::min<std::size_t>(m_caps.size() - begin, 0xFFFF));
        // A comune of several CAPs keeps the generic code it had before its zones, if any.
        std::string former;
        if (const std::uint32_t code =
                FormerGenericCode(std::span<const std::uint32_t>(m_caps).subspan(begin))) {
            former = std::to_string(code + 100000).substr(1);
        }
        SetTexts(comune, prov, comune.CapCount == 1 ? first : std::string_view(former));
        loading.ByCode.emplace(std::string(TrimBlanks(f.Extra)), index);
        loading.TodaysNames.push_back({name});
        AddKeyedName(key, name, index, prov, NameKind::Today);
        loading.ByOfficialKey[std::move(key)].push_back(index);
    }
}

void ComuneIndex::AddCities(const Loading& loading) {
    // The catalogue's cities: their comune, its generic code and its street tables.
    for (int index = 1; index < TableCount; ++index) {
        const TableEntry entry = *TableCatalogue(index);
        for (const std::uint32_t c : loading.OfficialsNamed(entry.Comune)) {
            Comune& comune = m_comuni[c];
            if (ProvOf(comune) != entry.Province) {
                continue;
            }
            if (comune.City < 0) {
                comune.City = static_cast<int>(m_cityFiles.size());
                m_cityFiles.emplace_back();
                const std::string prov(ProvOf(comune));
                SetTexts(comune, prov, entry.GenericCap);
            }
            m_cityFiles[static_cast<std::size_t>(comune.City)].push_back(entry.FileName);
            for (const std::string_view alias : entry.Aliases) {
                AddName(alias, c, entry.Province, NameKind::Today);
            }
        }
    }
}

void ComuneIndex::AddOtherNames(std::string_view comuniNomi, Loading& loading) {
    // In the second language, former, of comuni merged into one of today's.
    loading.Others.LoadFromBytes(comuniNomi);
    const RowStore& others = loading.Others;
    for (std::size_t i = 0; i < others.Count(); ++i) {
        const RowFieldViews f = SplitRowView(others.Row(i));
        const auto comune = loading.ByCode.find(TrimBlanks(f.Cap));
        if (comune == loading.ByCode.end()) {
            continue;
        }
        const std::string_view kind = TrimBlanks(f.Extra);
        const bool second = kind == "lingua";
        AddName(TrimBlanks(f.Place), comune->second, TrimBlanks(f.Prov),
                second ? NameKind::Today : NameKind::Former);
        if (second) {
            loading.TodaysNames[comune->second].push_back(TrimBlanks(f.Place));
        }
    }
}

void ComuneIndex::AddJoinedNames(const Loading& loading) {
    // Both of today's names joined, in either order, by whatever stands between them.
    for (std::uint32_t c = 0; c < m_comuni.size(); ++c) {
        const std::vector<std::string_view>& names = loading.TodaysNames[c];
        for (const std::string_view a : names) {
            for (const std::string_view b : names) {
                if (a.data() != b.data() && NameKey(a) != NameKey(b)) {
                    AddName(std::string(a) + " " + std::string(b), c, ProvOf(m_comuni[c]),
                            NameKind::Today);
                }
            }
        }
    }
}

// The localities inside the comuni: names of their comune that bring their own CAPs.
void ComuneIndex::AddPlaces(std::string_view localities, const ViewKeyMap<std::uint32_t>& byCode) {
    RowStore rows;
    rows.LoadFromBytes(localities);
    struct PlaceCap {
        std::uint32_t Comune, Cap, Name;
        auto operator<=>(const PlaceCap&) const = default;
    };
    std::vector<PlaceCap> byComune;
    for (std::size_t i = 0; i < rows.Count(); ++i) {
        const RowFieldViews f = SplitRowView(rows.Row(i));
        const auto comune = byCode.find(TrimBlanks(f.Extra));
        if (comune == byCode.end()) {
            continue;
        }
        const auto id = static_cast<std::uint32_t>(m_names.size());
        AddName(TrimBlanks(f.Place), comune->second, TrimBlanks(f.Prov), NameKind::Locality);
        if (m_names.size() == id) {
            continue; // a name without letters or digits
        }
        m_nameComune[id] |= PlaceBit;
        m_localityCaps.Add(id, f.Cap);
        const std::string_view caps = m_localityCaps.Of(id);
        for (std::size_t at = 0; at < caps.size(); at += 6) {
            byComune.push_back({comune->second, *CapNumber(caps.substr(at, 5)), id});
        }
    }
    std::sort(byComune.begin(), byComune.end());
    m_placeCapsBegin.assign(m_comuni.size() + 1, 0);
    for (const PlaceCap& p : byComune) {
        m_placeCaps.push_back(p.Cap);
        m_placeNames.push_back(p.Name);
        ++m_placeCapsBegin[p.Comune + 1];
    }
    for (std::size_t c = 1; c < m_placeCapsBegin.size(); ++c) {
        m_placeCapsBegin[c] += m_placeCapsBegin[c - 1];
    }
}

std::span<const std::uint32_t> ComuneIndex::PlacesWithCap(const Comune& c,
                                                          std::string_view cap) const {
    const auto index = static_cast<std::size_t>(&c - m_comuni.data());
    if (index + 1 >= m_placeCapsBegin.size() ||
        m_placeCapsBegin[index] == m_placeCapsBegin[index + 1]) {
        return {}; // no locality inside it, as for most comuni
    }
    const auto number = CapNumber(cap);
    if (!number) {
        return {};
    }
    const auto begin = m_placeCaps.begin() + m_placeCapsBegin[index];
    const auto end = m_placeCaps.begin() + m_placeCapsBegin[index + 1];
    const auto [from, to] = std::equal_range(begin, end, *number);
    return std::span<const std::uint32_t>(m_placeNames)
        .subspan(static_cast<std::size_t>(from - m_placeCaps.begin()),
                 static_cast<std::size_t>(to - from));
}

ComuneIndex::Choice ComuneIndex::Chosen(std::span<const std::uint32_t> names,
                                        std::uint32_t comune) const {
    Choice choice{&m_comuni[comune], false, {}};
    const auto place = std::find_if(names.begin(), names.end(), [&](std::uint32_t n) {
        return m_names[n].Comune == comune && m_names[n].Kind == NameKind::Locality;
    });
    if (place != names.end()) {
        choice.PlaceCaps = m_localityCaps.Of(*place);
    }
    return choice;
}

std::string_view ComuneIndex::PlaceCapsIn(std::string_view name, const Comune& c,
                                          std::string& key) const {
    const auto comune = static_cast<std::uint32_t>(&c - m_comuni.data());
    key.clear();
    AppendNameKey(key, name);
    std::string_view caps = Chosen(m_exact.Find(key), comune).PlaceCaps;
    if (caps.empty() && !key.empty()) {
        if (!m_looseReady) {
            MakeLooseKeys();
        }
        const std::string loose = LooseNameKey(name);
        caps = Chosen(m_exact.Find(loose), comune).PlaceCaps;
        if (caps.empty()) {
            caps = Chosen(m_loose.Find(loose), comune).PlaceCaps;
        }
    }
    return caps;
}

void ComuneIndex::AddName(std::string_view text, std::uint32_t comune, std::string_view prov,
                          NameKind kind) {
    AddKeyedName(NameKey(text), text, comune, prov, kind);
}

void ComuneIndex::AddKeyedName(std::string_view key, std::string_view text, std::uint32_t comune,
                               std::string_view prov, NameKind kind) {
    if (key.empty()) {
        return;
    }
    const auto id = static_cast<std::uint32_t>(m_names.size());
    Name& name = m_names.emplace_back();
    name.Comune = comune;
    m_nameComune.push_back(comune);
    name.Kind = kind;
    std::copy_n(prov.begin(), std::min<std::size_t>(prov.size(), 2), name.Prov);
    m_exact.Add(key, id);
    name.Text = static_cast<std::uint32_t>(m_nameTexts.size());
    name.TextLength = static_cast<std::uint32_t>(text.size());
    m_nameTexts += text;
}

void ComuneIndex::SetTexts(Comune& c, std::string_view prov, std::string_view cap) {
    prov = prov.substr(0, 255);
    cap = cap.substr(0, 255);
    c.ProvLength = static_cast<std::uint8_t>(prov.size());
    c.CapLength = static_cast<std::uint8_t>(cap.size());
    if (prov.size() + cap.size() <= sizeof c.Texts) {
        std::copy(prov.begin(), prov.end(), c.Texts);
        std::copy(cap.begin(), cap.end(), c.Texts + prov.size());
        return;
    }
    const auto offset = static_cast<std::uint32_t>(m_texts.size());
    m_texts.append(prov).append(cap);
    std::memcpy(c.Texts, &offset, sizeof offset);
}

bool ComuneIndex::HasCap(const Comune& c, std::string_view cap) const {
    const auto number = CapNumber(cap);
    if (!number) {
        return false;
    }
    const auto index = static_cast<std::size_t>(&c - m_comuni.data());
    const auto begin = m_caps.begin() + m_capsBegin[index];
    const auto end = m_caps.begin() + m_capsBegin[index + 1];
    return std::binary_search(begin, end, *number);
}

void ComuneIndex::MakeLooseKeys() const {
    // Made when a name is first not found as written: most of a list's are.
    const auto keep = [this](std::string_view k, std::uint32_t id) {
        m_sorted.push_back({static_cast<std::uint32_t>(m_sortedTexts.size()),
                            static_cast<std::uint32_t>(k.size()), id});
        m_sortedTexts += k;
    };
    for (std::uint32_t id = 0; id < m_names.size(); ++id) {
        const std::string_view text =
            std::string_view(m_nameTexts).substr(m_names[id].Text, m_names[id].TextLength);
        const std::string key = NameKey(text);
        const std::string loose = LooseKey(text);
        keep(key, id);
        if (loose != key) {
            m_loose.Add(loose, id);
            keep(loose, id);
        }
        std::string bare = ziplo::BareNameKey(text);
        FoldWrittenOutLetters(bare);
        if (!bare.empty()) {
            m_bare.Add(bare, id);
        }
    }
    m_loose.Finish();
    m_bare.Finish();
    std::sort(m_sorted.begin(), m_sorted.end(), [this](const SortedKey& a, const SortedKey& b) {
        return SortedText(a) < SortedText(b);
    });
    m_looseReady = true;
}

void ComuneIndex::NamesWithPrefix(std::string_view key, std::vector<std::uint32_t>& names) const {
    auto at = std::lower_bound(
        m_sorted.begin(), m_sorted.end(), key,
        [this](const SortedKey& entry, std::string_view k) { return SortedText(entry) < k; });
    for (; at != m_sorted.end() && SortedText(*at).substr(0, key.size()) == key; ++at) {
        AddOnce(names, at->Name);
    }
}

ComuneIndex::Choice ComuneIndex::Choose(std::string_view name, std::string_view province,
                                        std::string_view cap, std::string& key) const {
    key.clear();
    AppendNameKey(key, name);
    const std::span<const std::uint32_t> exact = m_exact.Find(key);
    if (exact.size() == 1) {
        const std::uint32_t comune = m_nameComune[exact[0]];
        Choice chosen = (comune & PlaceBit) == 0 ? Choice{&m_comuni[comune], false}
                                                 : Chosen(exact, comune & ~PlaceBit);
        chosen.ByNameAlone = true;
        return chosen;
    }
    if (!exact.empty()) {
        Choice chosen = ChooseAmong(exact, province, cap, IfSeveral::Ambiguous);
        // Names of one comune alone (today's and a catalogue city's) choose it whatever else.
        const std::uint32_t first = m_names[exact[0]].Comune;
        chosen.ByNameAlone = std::all_of(exact.begin(), exact.end(), [&](std::uint32_t n) {
            return m_names[n].Comune == first;
        });
        return chosen;
    }
    if (key.empty()) {
        return {};
    }
    // Not found as written: written loosely, then by its halves in two languages, then cut short.
    if (!m_looseReady) {
        MakeLooseKeys();
    }
    std::vector<std::uint32_t> names;
    LooseNames(name, names);
    if (!names.empty()) {
        return ChooseAmong(names, province, cap, IfSeveral::Ambiguous);
    }
    if (const Choice bare = ChooseByBareName(name, province); bare.Found || bare.Ambiguous) {
        return bare;
    }
    if (const auto halves = NameHalves(name)) {
        return ChooseByHalves(halves->first, halves->second, province, cap);
    }
    if (TrimBlanks(name).size() < ShortestCutName) {
        return {};
    }
    NamesWithPrefix(key, names);
    NamesWithPrefix(LooseKey(name), names);
    return names.empty() ? Choice{} : ChooseAmong(names, province, cap, IfSeveral::Unknown);
}

void ComuneIndex::LooseNames(std::string_view name, std::vector<std::uint32_t>& names) const {
    const std::string loose = LooseKey(name);
    for (const std::uint32_t n : m_exact.Find(loose)) {
        AddOnce(names, n);
    }
    for (const std::uint32_t n : m_loose.Find(loose)) {
        AddOnce(names, n);
    }
}

ComuneIndex::Choice ComuneIndex::ChooseByBareName(std::string_view name,
                                                  std::string_view provinceText) const {
    std::string bare = ziplo::BareNameKey(name);
    FoldWrittenOutLetters(bare);
    if (bare.empty()) {
        return {};
    }
    // Only the comuni of the row's province, when it gives one: a name written otherwise is
    // taken only where nothing else could be meant.
    char code[2] = {};
    const std::string_view province = ProvinceKey(provinceText, code);
    std::vector<std::uint32_t> names;
    for (const std::uint32_t n : m_bare.Find(bare)) {
        const Name& found = m_names[n];
        if (province.empty() || std::string_view(found.Prov, 2) == province ||
            ProvOf(m_comuni[found.Comune]) == province) {
            names.push_back(n);
        }
    }
    if (names.empty()) {
        return {};
    }
    const std::uint32_t comune = m_names[names.front()].Comune;
    if (std::any_of(names.begin(), names.end(),
                    [&](std::uint32_t n) { return m_names[n].Comune != comune; })) {
        return {nullptr, true};
    }
    return Chosen(names, comune);
}

ComuneIndex::Choice ComuneIndex::ChooseByHalves(std::string_view first, std::string_view second,
                                                std::string_view province,
                                                std::string_view cap) const {
    // Each half as written or loosely ("LANA * LANA", "SALORNO * SALURN", "FUNES * VILLNOESS");
    // the second may be cut short by the source's field ("FIE' ALLO SCILIAR * VOELS AM S"), even
    // where what is left is another comune's name (ANDRIA of "ANDRIANO * ANDRIAN").
    std::vector<std::uint32_t> a;
    std::vector<std::uint32_t> b;
    for (const std::uint32_t n : m_exact.Find(NameKey(first))) {
        AddOnce(a, n);
    }
    LooseNames(first, a);
    for (const std::uint32_t n : m_exact.Find(NameKey(second))) {
        AddOnce(b, n);
    }
    LooseNames(second, b);
    // The names of the first half whose comune the second names too.
    std::vector<std::uint32_t> both;
    const auto agreeing = [&](const std::vector<std::uint32_t>& other) {
        both.clear();
        for (const std::uint32_t n : a) {
            const std::uint32_t comune = m_names[n].Comune;
            if (std::any_of(other.begin(), other.end(),
                            [&](std::uint32_t m) { return m_names[m].Comune == comune; })) {
                both.push_back(n);
            }
        }
        return !both.empty();
    };
    if (agreeing(b)) {
        return ChooseAmong(both, province, cap, IfSeveral::Ambiguous);
    }
    const std::string key = NameKey(second);
    const std::string loose = LooseKey(second);
    const std::size_t cut = std::max(key.size(), loose.size());
    std::vector<std::uint32_t> begun;
    if (cut >= ShortestCutHalf) {
        NamesWithPrefix(key, begun);
        NamesWithPrefix(loose, begun);
    }
    if (agreeing(begun)) {
        return ChooseAmong(both, province, cap, IfSeveral::Ambiguous);
    }
    // Halves that disagree: the province may choose. A half that names nothing is taken for a
    // slip and the other decides, a second half cut short only when it is long.
    if (!a.empty()) {
        a.insert(a.end(), b.begin(), b.end());
        return ChooseAmong(a, province, cap, IfSeveral::Ambiguous);
    }
    if (!b.empty()) {
        return ChooseAmong(b, province, cap, IfSeveral::Ambiguous);
    }
    if (!begun.empty() && cut >= ShortestCutHalfAlone) {
        return ChooseAmong(begun, province, cap, IfSeveral::Unknown);
    }
    return {};
}

ComuneIndex::Choice ComuneIndex::ChooseAmong(std::span<const std::uint32_t> names,
                                             std::string_view provinceText, std::string_view cap,
                                             IfSeveral ifSeveral) const {
    // The one comune the names passing a test stand for: None for none, Several for more.
    constexpr std::uint32_t None = ~std::uint32_t{0};
    constexpr std::uint32_t Several = None - 1;
    const auto single = [&](auto passes) {
        std::uint32_t found = None;
        for (const std::uint32_t n : names) {
            const Name& name = m_names[n];
            if (passes(name)) {
                if (found != None && found != name.Comune) {
                    return Several;
                }
                found = name.Comune;
            }
        }
        return found;
    };
    // The province's key, two letters: written so, or in a form a key tidies ("(rm)", "R.M.").
    char code[2] = {};
    const std::string_view province = ProvinceKey(provinceText, code);
    const auto inProvince = [&](const Name& name) {
        return std::string_view(name.Prov, 2) == province ||
               ProvOf(m_comuni[name.Comune]) == province;
    };
    // Chosen before the row's CAP is looked at.
    const auto withoutCap = [&](std::uint32_t comune) {
        Choice chosen = Chosen(names, comune);
        chosen.CapUnused = true;
        return chosen;
    };
    // A comune of that name in the province given, today's or former, is the one meant.
    std::uint32_t found = province.empty() ? None : single(inProvince);
    if (found < Several) {
        return withoutCap(found);
    }
    const bool byProvince = found == Several;
    if (byProvince) {
        // Of those, the one there today before one that was there once (Vezzano, TN: today's
        // Vallelaghi, not the Vezzano of Val Venosta that Trento's province held until 1927).
        found = single([&](const Name& name) { return ProvOf(m_comuni[name.Comune]) == province; });
        if (found < Several) {
            return withoutCap(found);
        }
    }
    const auto kept = [&](const Name& name) { return !byProvince || inProvince(name); };
    if (!byProvince) {
        found = single(kept);
        if (found < Several) {
            return withoutCap(found);
        }
    }
    // Then the one whose CAPs (or its locality's of that name) hold the row's, then the comune
    // called so today.
    if (!cap.empty()) {
        found = single([&](const Name& name) {
            return kept(name) && (HasCap(m_comuni[name.Comune], cap) ||
                                  LocalityCaps::Hold(m_localityCaps.Of(static_cast<std::uint32_t>(
                                                         &name - m_names.data())),
                                                     cap));
        });
        if (found < Several) {
            return Chosen(names, found);
        }
    }
    found = single([&](const Name& name) { return kept(name) && name.Kind == NameKind::Today; });
    if (found < Several) {
        return Chosen(names, found);
    }
    return {nullptr, ifSeveral == IfSeveral::Ambiguous};
}
