/*
 * Trims and decodes the text of XML values; both work on bytes, without allocating a second copy
 * of the text.
 */
#include "XmlText.h"

#include "text/Utf8.h"

namespace ziplo {

std::string_view TrimmedXml(std::string_view text) {
    constexpr std::string_view Blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    // For " 12 " first is 1 and the last non-blank is at 2, so the length is 2 - 1 + 1 = 2.
    return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

namespace {
int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}
} // namespace

void DecodeEscapes(std::string& s, std::size_t from) {
    std::size_t at = s.find("_x", from);
    if (at == std::string::npos) {
        return;
    }
    // at reads and out writes, never ahead of at: "a_x000A_b" becomes "a", a line feed and "b",
    // three bytes.
    std::size_t out = at;
    std::string code;
    while (at < s.size()) {
        char32_t value = 0;
        bool escape = at + 7 <= s.size() && s[at] == '_' && s[at + 1] == 'x' && s[at + 6] == '_';
        for (std::size_t i = 2; escape && i < 6; ++i) {
            const int digit = HexValue(s[at + i]);
            escape = digit >= 0;
            value = value * 16 + static_cast<char32_t>(digit < 0 ? 0 : digit);
        }
        // A surrogate half is no character: left as written.
        if (escape && (value < 0xD800 || value > 0xDFFF)) {
            code.clear();
            AppendUtf8(code, value);
            // Never longer than the seven bytes it stands for.
            for (const char c : code) {
                s[out++] = c;
            }
            // Reading goes on after the escape, so a decoded "_" cannot start another:
            // "_x005F_x0041_" ends as "_x0041_".
            at += 7;
        } else {
            s[out++] = s[at++];
        }
    }
    s.resize(out);
}

} // namespace ziplo
