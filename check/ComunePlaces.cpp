// The localities inside the comuni (comuni-localita.txt): names of their comune that bring their
// own CAPs.
#include "ComuneIndex.h"

#include "names/NameKey.h"
#include "tables/RowFields.h"
#include "tables/RowStore.h"
#include "text/Blanks.h"

#include <algorithm>

namespace {
constexpr std::size_t CapLength = 5;

bool IsCap(std::string_view cap) {
    return cap.size() == CapLength && AllDigits(cap);
}
} // namespace

// Each row's locality becomes one more name of the comune its code leads to, so lookups by name
// reach it like the comune's own names. A row whose code byCode lacks is passed over and the rest
// still load.
void ComuneIndex::AddPlaces(std::string_view localities, const ViewKeyMap<std::uint32_t>& byCode) {
    RowStore rows;
    rows.LoadFromBytes(localities);
    for (std::size_t i = 0; i < rows.Count(); ++i) {
        const RowFieldViews f = SplitRowView(rows.Row(i));
        const auto comune = byCode.find(TrimBlanks(f.Extra));
        if (comune == byCode.end()) {
            continue;
        }
        // Taken before AddName, which may add nothing: only a grown m_names proves that id is this
        // locality's number.
        const auto id = static_cast<std::uint32_t>(m_names.size());
        AddName(TrimBlanks(f.Place), comune->second, TrimBlanks(f.Prov), NameKind::Locality);
        if (m_names.size() == id) {
            continue; // a name without letters or digits
        }
        // The mark takes the top bit of the comune's number, so the bare number has to be masked
        // out of m_nameComune. Chosen compares m_names[n].Comune instead.
        m_nameComune[id] |= PlaceBit;
        // Only CAPs of five digits, so that a CAP is found by steps of six.
        const auto offset = static_cast<std::uint32_t>(m_placeCaps.size());
        // Two blanks in a row give an empty piece, which IsCap drops.
        for (std::string_view caps = f.Cap; !caps.empty();) {
            const std::size_t blank = caps.find(' ');
            const std::string_view cap = caps.substr(0, blank);
            caps = blank == std::string_view::npos ? std::string_view() : caps.substr(blank + 1);
            if (IsCap(cap)) {
                m_placeCaps.append(m_placeCaps.size() > offset ? " " : "").append(cap);
            }
        }
        // Names added earlier without CAPs of their own get an entry here too, so that the list
        // can be read by name number.
        m_namePlaceCaps.resize(m_names.size());
        m_namePlaceCaps[id] = {offset, static_cast<std::uint32_t>(m_placeCaps.size()) - offset};
    }
}

std::string_view ComuneIndex::PlaceCapsOf(std::uint32_t name) const {
    // Names added after the last locality lie beyond the list's end.
    if (name >= m_namePlaceCaps.size()) {
        return {};
    }
    return std::string_view(m_placeCaps)
        .substr(m_namePlaceCaps[name].Offset, m_namePlaceCaps[name].Length);
}

bool ComuneIndex::PlaceHasCap(std::uint32_t name, std::string_view cap) const {
    return CapsHold(PlaceCapsOf(name), cap);
}

bool ComuneIndex::CapsHold(std::string_view caps, std::string_view cap) {
    // In "41121 41122" the CAPs start at 0 and 6. An empty cap matches nothing, as each piece
    // compared has at least one character.
    for (std::size_t at = 0; at < caps.size(); at += CapLength + 1) {
        if (caps.substr(at, CapLength) == cap) {
            return true;
        }
    }
    return false;
}

ComuneIndex::Choice ComuneIndex::Chosen(std::span<const std::uint32_t> names,
                                        std::uint32_t comune) const {
    Choice choice{&m_comuni[comune], false, {}};
    const auto place = std::find_if(names.begin(), names.end(), [&](std::uint32_t n) {
        return m_names[n].Comune == comune && m_names[n].Kind == NameKind::Locality;
    });
    if (place != names.end()) {
        choice.PlaceCaps = PlaceCapsOf(*place);
    }
    return choice;
}

std::string_view ComuneIndex::PlaceCapsIn(std::string_view name, const Comune& c,
                                          std::string& key) const {
    // The number comes from the address, so c must be an element of m_comuni and not a copy.
    const auto comune = static_cast<std::uint32_t>(&c - m_comuni.data());
    key.clear();
    AppendNameKey(key, name);
    std::string_view caps = Chosen(m_exact.Find(key), comune).PlaceCaps;
    if (caps.empty() && !key.empty()) {
        if (!m_looseReady) {
            MakeLooseKeys();
        }
        const std::string loose = LooseNameKey(name);
        // The loose spelling may be another name's exact key, and m_loose holds only loose keys
        // that differ from the name key, so both are asked.
        caps = Chosen(m_exact.Find(loose), comune).PlaceCaps;
        if (caps.empty()) {
            caps = Chosen(m_loose.Find(loose), comune).PlaceCaps;
        }
    }
    return caps;
}
