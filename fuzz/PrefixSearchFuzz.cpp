// FindRowByPrefix over random rows and texts, checked against a plain reading of the rule:
// the first row whose first n bytes fold equal to the text's (text cut to 255), none for an
// empty text, and a shorter row never matches. Then the search box's whole rule, a CAP after the
// names (FindRowByNameOrCap), with the rows as their own table of places.
#include "FuzzCheck.h"
#include "tables/CapSearch.h"
#include "tables/PrefixSearch.h"
#include "tables/RowFields.h"
#include "tables/RowStore.h"
#include "text/Cp1252.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

namespace {
std::optional<std::size_t> ReferenceFind(const RowStore& rows, std::string_view text) {
    if (text.size() > 255) {
        text = text.substr(0, 255);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    for (std::size_t r = 0; r < rows.Count(); ++r) {
        const std::string_view row = rows.Row(r);
        if (row.size() < text.size()) {
            continue;
        }
        bool same = true;
        for (std::size_t i = 0; i < text.size() && same; ++i) {
            same = FoldCp1252(row[i]) == FoldCp1252(text[i]);
        }
        if (same) {
            return r;
        }
    }
    return std::nullopt;
}

// Whether a CAP of a field, the CAPs separated by blanks, begins with digits.
bool ReferenceCapBegins(std::string_view caps, std::string_view digits) {
    std::size_t at = 0;
    while (at <= caps.size()) {
        const std::size_t blank = std::min(caps.find(' ', at), caps.size());
        if (caps.substr(at, blank - at).starts_with(digits)) {
            return true;
        }
        at = blank + 1;
    }
    return false;
}

// The first row that begins with the text; else, for digits, the first whose own CAP begins with
// them, else the first whose place (the first row of its name and province) has such a CAP.
std::optional<std::size_t> ReferenceNameOrCap(const RowStore& rows, std::string_view text) {
    if (const auto byName = ReferenceFind(rows, text)) {
        return byName;
    }
    text = text.substr(0, std::min<std::size_t>(text.size(), 255));
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    for (std::size_t r = 0; r < rows.Count(); ++r) {
        if (ReferenceCapBegins(SplitRow(rows.Row(r)).Cap, text)) {
            return r;
        }
    }
    for (std::size_t r = 0; r < rows.Count(); ++r) {
        const TRowFields row = SplitRow(rows.Row(r));
        for (std::size_t p = 0; p < rows.Count(); ++p) {
            const TRowFields place = SplitRow(rows.Row(p));
            if (place.Place == row.Place && place.Prov == row.Prov) {
                if (ReferenceCapBegins(place.Cap, text)) {
                    return r;
                }
                break;
            }
        }
    }
    return std::nullopt;
}

// The other case of each letter, so that texts taken from rows also test the folding.
const std::array<unsigned char, 256>& LowerTable() {
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> t{};
        for (std::size_t c = 0; c < 256; ++c) {
            t[c] = static_cast<unsigned char>(c);
        }
        for (std::size_t c = 0; c < 256; ++c) {
            const unsigned char upper = Cp1252UpperTable()[c];
            if (upper != c) {
                t[upper] = static_cast<unsigned char>(c);
            }
        }
        return t;
    }();
    return table;
}

std::string ToggleCase(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        const auto b = static_cast<unsigned char>(c);
        const unsigned char upper = Cp1252UpperTable()[b];
        c = static_cast<char>(upper != b ? upper : LowerTable()[b]);
    }
    return out;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Two bytes give the text's length; the text follows, then the table's bytes.
    if (size < 2) {
        return 0;
    }
    const std::size_t wanted = data[0] | static_cast<std::size_t>(data[1]) << 8;
    const std::string_view rest = AsText(data + 2, size - 2);
    const std::size_t length = wanted % (rest.size() + 1);
    const std::string_view text = rest.substr(0, length);

    RowStore rows;
    rows.LoadFromBytes(rest.substr(length));

    const auto found = FindRowByPrefix(rows, text);
    Require(found == ReferenceFind(rows, text), "search agrees with the reference");
    if (found) {
        Require(*found < rows.Count(), "a found row exists");
    }
    // Only the first 255 bytes of a text count.
    if (text.size() > SearchTextLimit) {
        Require(FindRowByPrefix(rows, text.substr(0, SearchTextLimit)) == found,
                "a long text finds what its first 255 bytes find");
    }

    // The search box's rule, with the rows as their own places. Quadratic: small tables only.
    if (rows.Count() <= 64) {
        RowStore places;
        places.LoadFromBytes(rest.substr(length));
        PlaceCaps caps;
        caps.Load(rows, std::move(places));
        Require(FindRowByNameOrCap(rows, text, caps) == ReferenceNameOrCap(rows, text),
                "the search by name or CAP agrees with the reference");
    }

    // A prefix of a row, in the other letter case, finds that row or an earlier one.
    if (rows.Count() > 0) {
        const std::size_t pick = wanted % rows.Count();
        const std::string_view row = rows.Row(pick);
        const std::string probe = ToggleCase(row.substr(0, wanted % (row.size() + 1)));
        const auto hit = FindRowByPrefix(rows, probe);
        Require(hit == ReferenceFind(rows, probe), "search agrees with the reference");
        if (probe.empty()) {
            Require(!hit, "an empty text finds nothing");
        } else {
            Require(hit && *hit <= pick, "a row is found by its own beginning");
        }
    }
    return 0;
}
