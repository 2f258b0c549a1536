// DecodePlacement against a slow reading of the decoding rules, and EncodePlacement of every
// decoded non-maximised placement decoding back to the same.
#include "FuzzCheck.h"
#include "NumberSyntax.h"
#include "program/Error.h"
#include "settings/Placement.h"

#include <array>
#include <cstring>
#include <variant>

namespace {
// A placement, or the text of the conversion error.
using Decoded = std::variant<TFormPlacement, std::string>;

// Positions count from 1. State is the first character alone; the first four blanks among
// positions 1 to n-1 cut the runs, a blank not found being 0; a run whose end is before its
// start is empty and not a number. A lone digit other than "2" therefore fails on the empty
// Top.
Decoded ReferenceDecode(std::string_view text) {
    const std::size_t n = text.size();
    const auto run = [&text](std::size_t first, long long last) {
        std::string out;
        for (long long pos = static_cast<long long>(first); pos <= last; ++pos) {
            out += text[static_cast<std::size_t>(pos - 1)];
        }
        return out;
    };
    TFormPlacement p;
    if (n == 0) {
        return ReferenceConversionError("");
    }
    const std::string first(1, text[0]);
    const auto state = ReferenceTextToInt(first);
    if (!state) {
        return ReferenceConversionError(first);
    }
    p.State = *state;
    if (p.State == 2) {
        return p;
    }
    std::array<std::size_t, 5> b{};
    std::size_t found = 0;
    for (std::size_t pos = 1; pos + 1 <= n && found < 4; ++pos) {
        if (text[pos - 1] == ' ') {
            b[++found] = pos;
        }
    }
    const auto end = [](std::size_t blank) { return static_cast<long long>(blank) - 1; };
    const std::array<std::string, 4> runs = {run(b[1] + 1, end(b[2])), run(b[2] + 1, end(b[3])),
                                             run(b[3] + 1, end(b[4])),
                                             run(b[4] + 1, static_cast<long long>(n))};
    std::array<std::int32_t, 4> values{};
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const auto value = ReferenceTextToInt(runs[i]);
        if (!value) {
            return ReferenceConversionError(runs[i]);
        }
        values[i] = *value;
    }
    p.Top = values[0];
    p.Left = values[1];
    p.Height = values[2];
    p.Width = values[3];
    return p;
}

Decoded Decode(std::string_view text) {
    try {
        return DecodePlacement(text);
    } catch (const ZiploError& e) {
        return std::string(e.what());
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = AsText(data, size);
    const Decoded decoded = Decode(text);
    Require(decoded == ReferenceDecode(text), "DecodePlacement follows the decoding rules");

    if (const auto* p = std::get_if<TFormPlacement>(&decoded)) {
        if (p->State != 2) {
            Require(Decode(EncodePlacement(*p)) == decoded, "an encoded placement decodes back");
        }
    }

    // The bytes as five numbers: every placement with a one-digit state but 2 survives the trip.
    if (size >= 5 * sizeof(std::int32_t)) {
        std::array<std::int32_t, 5> v{};
        std::memcpy(v.data(), data, sizeof v);
        TFormPlacement p;
        p.State = static_cast<std::int32_t>(static_cast<std::uint32_t>(v[0]) % 10);
        p.Top = v[1];
        p.Left = v[2];
        p.Height = v[3];
        p.Width = v[4];
        const std::string encoded = EncodePlacement(p);
        if (p.State == 2) {
            Require(encoded == "2", "a maximised window stores only its state");
        } else {
            Require(encoded == std::to_string(p.State) + ' ' + std::to_string(p.Top) + ' ' +
                                   std::to_string(p.Left) + ' ' + std::to_string(p.Height) + ' ' +
                                   std::to_string(p.Width),
                    "five numbers with single blanks, height before width");
            Require(Decode(encoded) == Decoded(p), "an encoded placement decodes back");
        }
    }
    return 0;
}
