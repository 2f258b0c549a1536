// FindRowByPrefix over random rows and texts, checked against a plain reading of the rule:
// the first row whose first n bytes fold equal to the text's (text cut to 255), none for an
// empty text, and a shorter row never matches.
#include "FuzzCheck.h"
#include "tables/PrefixSearch.h"
#include "tables/RowStore.h"
#include "text/Cp1252.h"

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
