#include "PostalCodes.h"

#include "NameKey.h"

#include "text/Blanks.h"
#include "text/Cp1252.h"

#include <algorithm>
#include <array>

namespace {
// The shortest CAP a spreadsheet leaves: no CAP begins with 000, so two leading zeros at most.
constexpr std::size_t FewestDigits = 3;
constexpr std::size_t CapDigits = 5;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\xA0';
}

// The keys of the words lists write for a CAP they lack: non disponibile, non applicabile, non
// comunicato, non pervenuto, non noto.
constexpr std::array<std::string_view, 12> NoCapWords = {
    "ND",      "NA",          "NC",       "NP",     "NN", "NULL", "NONE", "NONDISPONIBILE",
    "NONNOTO", "SCONOSCIUTO", "MANCANTE", "NESSUNO"};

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

namespace ziplo {

bool HoldsNoCap(std::string_view text) {
    text = Trimmed(text);
    // Zeros, with a spreadsheet's decimal part of zeros.
    const std::size_t point = text.find_first_of(".,");
    const std::string_view whole = text.substr(0, point);
    const std::string_view decimals =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    if (!whole.empty() && whole.find_first_not_of('0') == std::string_view::npos &&
        decimals.find_first_not_of('0') == std::string_view::npos) {
        return true;
    }
    const std::string key = NameKey(text);
    if (key.empty()) {
        return true; // marks alone, or nothing
    }
    return key.find_first_not_of('X') == std::string::npos ||
           std::find(NoCapWords.begin(), NoCapWords.end(), key) != NoCapWords.end();
}

} // namespace ziplo
