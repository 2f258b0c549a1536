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

bool ReadCap(std::string_view text, std::string& cap, bool* padded) {
    if (padded != nullptr) {
        *padded = false;
    }
    // Most CAPs are five digits as they stand, or none.
    if (text.empty()) {
        return false;
    }
    if (text.size() == CapDigits && AllDigits(text)) {
        if (text == "00000") {
            return false;
        }
        cap.assign(text);
        return true;
    }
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
    std::size_t point = 0;
    while (point < text.size() && text[point] != '.' && text[point] != ',') {
        ++point;
    }
    if (point < text.size()) {
        const std::string_view decimals = text.substr(point + 1);
        if (decimals.empty() || decimals.find_first_not_of('0') != std::string_view::npos) {
            return false;
        }
        text = text.substr(0, point);
    }
    if (text.size() < FewestDigits || text.size() > CapDigits || !AllDigits(text) ||
        text.find_first_not_of('0') == std::string_view::npos) {
        return false;
    }
    cap.assign(CapDigits - text.size(), '0');
    cap += text;
    if (padded != nullptr) {
        *padded = text.size() < CapDigits;
    }
    return true;
}
