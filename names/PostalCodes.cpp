#include "PostalCodes.h"

#include "text/Blanks.h"
#include "text/Cp1252.h"

namespace {
// The shortest CAP a spreadsheet leaves: no CAP begins with 000, so two leading zeros at most.
constexpr std::size_t FewestDigits = 3;
constexpr std::size_t CapDigits = 5;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\xA0';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}
} // namespace

std::optional<std::string> ReadCap(std::string_view text, bool* padded) {
    text = Trimmed(text);
    // Italy's prefix: I or IT, then a hyphen or blanks, or nothing.
    if (!text.empty() && PlainUpperCp1252(static_cast<unsigned char>(text[0])) == 'I') {
        std::size_t at = 1;
        if (at < text.size() && PlainUpperCp1252(static_cast<unsigned char>(text[at])) == 'T') {
            ++at;
        }
        if (at < text.size() && text[at] == '-') {
            ++at;
        }
        text = Trimmed(text.substr(at));
    }
    // A number's decimal part of zeros.
    const std::size_t point = text.find_first_of(".,");
    if (point != std::string_view::npos) {
        const std::string_view decimals = text.substr(point + 1);
        if (decimals.empty() || decimals.find_first_not_of('0') != std::string_view::npos) {
            return std::nullopt;
        }
        text = text.substr(0, point);
    }
    if (text.size() < FewestDigits || text.size() > CapDigits || !AllDigits(text)) {
        return std::nullopt;
    }
    std::string cap(CapDigits - text.size(), '0');
    cap += text;
    if (cap == "00000") {
        return std::nullopt;
    }
    if (padded != nullptr) {
        *padded = text.size() < CapDigits;
    }
    return cap;
}
