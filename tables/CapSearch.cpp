#include "CapSearch.h"

#include "PrefixSearch.h"
#include "RowFields.h"

#include <algorithm>
#include <unordered_map>

namespace {
// Whether one of the CAPs of a field, separated by blanks, begins with digits. Read a byte at a
// time: a field is one CAP or a few, and a million of them are read for a CAP no row has.
bool AnyCapBegins(std::string_view caps, std::string_view digits) {
    for (std::size_t at = 0; at + digits.size() <= caps.size(); ++at) {
        if ((at == 0 || caps[at - 1] == ' ') && caps[at] == digits[0] &&
            caps.compare(at, digits.size(), digits) == 0) {
            return true;
        }
    }
    return false;
}
} // namespace

void PlaceCaps::Load(const RowStore& list, RowStore table) {
    Clear();
    m_table = std::move(table);
    std::unordered_multimap<std::string_view, std::uint32_t> byName;
    byName.reserve(m_table.Count());
    for (std::size_t t = 0; t < m_table.Count(); ++t) {
        byName.emplace(SplitRowView(m_table.Row(t)).Place, static_cast<std::uint32_t>(t));
    }
    m_placeOf.assign(list.Count(), 0);
    for (std::size_t r = 0; r < list.Count(); ++r) {
        const RowFieldViews row = SplitRowView(list.Row(r));
        const auto [begin, end] = byName.equal_range(row.Place);
        for (auto it = begin; it != end; ++it) {
            if (SplitRowView(m_table.Row(it->second)).Prov == row.Prov) {
                m_placeOf[r] = it->second + 1;
                break;
            }
        }
    }
}

void PlaceCaps::Clear() {
    m_table.Clear();
    m_placeOf.clear();
}

std::string_view PlaceCaps::CapsOf(std::size_t row) const {
    if (row >= m_placeOf.size() || m_placeOf[row] == 0) {
        return {};
    }
    return SplitRowView(m_table.Row(m_placeOf[row] - 1)).Cap;
}

bool IsCapText(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<std::size_t> FindRowByCap(const RowStore& rows, std::string_view digits,
                                        const PlaceCaps& places) {
    digits = digits.substr(0, SearchTextLimit);
    if (!IsCapText(digits)) {
        return std::nullopt;
    }
    // A row that shows the CAP comes before one whose place merely has it: of FERRARA's four
    // rows, 44123 finds the one that shows 44123. Where the list's places are known, a comune
    // comes before the localities inside it: 38057 is PERGINE VALSUGANA, not its CANALE, which
    // the alphabet puts first.
    // One pass: the first row of each kind is kept until a known place's own CAP is found.
    // A list without known places (a city's streets) only looks at what its rows show.
    const bool lookAtPlaces = !places.Empty();
    std::optional<std::size_t> placeHas;
    std::optional<std::size_t> anyShows;
    for (std::size_t r = 0; r < rows.Count(); ++r) {
        if (AnyCapBegins(CapView(rows.Row(r)), digits)) {
            if (lookAtPlaces && places.Known(r)) {
                return r;
            }
            anyShows = anyShows.value_or(r);
        }
        if (lookAtPlaces && !placeHas && AnyCapBegins(places.CapsOf(r), digits)) {
            placeHas = r;
        }
    }
    return placeHas ? placeHas : anyShows;
}

std::optional<std::size_t> FindRowByNameOrCap(const RowStore& rows, std::string_view text,
                                              const PlaceCaps& places) {
    if (const auto row = FindRowByPrefix(rows, text)) {
        return row;
    }
    return FindRowByCap(rows, text, places);
}
