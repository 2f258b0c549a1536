/*
 * Turns text into 32-bit numbers for the settings code. TextToInt skips leading spaces and hands
 * the rest to the hexadecimal or the decimal parser, which refuse bad input with nullopt. StrToInt
 * turns that refusal into an exception, ColorFromText into a fallback value.
 */
#include "Numbers.h"

#include "program/Error.h"

#include <string>

namespace {
int HexDigitValue(char c) {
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

bool IsDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

std::optional<std::int32_t> HexToInt(std::string_view digits) {
    if (digits.empty()) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    for (const char c : digits) {
        const int d = HexDigitValue(c);
        // Tested before the shift: a value above 0x0FFFFFFF already fills its top four bits and
        // would lose them. Leading zeros cost nothing, so "$0000000001" is still 1.
        if (d < 0 || value > 0x0FFFFFFFu) {
            return std::nullopt;
        }
        value = (value << 4) | static_cast<std::uint32_t>(d);
    }
    // From "$80000000" upwards the result is negative; "$FFFFFFFF" gives -1.
    return static_cast<std::int32_t>(value);
}

std::optional<std::int32_t> DecimalToInt(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Catches a lone sign as well as empty text.
    if (text.empty()) {
        return std::nullopt;
    }
    // Magnitude up to 2^31 fits the negative limit; stop before it can overflow.
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    std::int64_t value = 0;
    for (const char c : text) {
        if (!IsDecimalDigit(c)) {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
        if (value > limit) {
            return std::nullopt;
        }
    }
    // Negated while still 64 bits wide, because 2147483648 has no positive 32-bit form.
    return static_cast<std::int32_t>(negative ? -value : value);
}
} // namespace

std::optional<std::int32_t> TextToInt(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    // At least one character is left, which front() needs.
    text.remove_prefix(first);
    if (text.front() == '$') {
        return HexToInt(text.substr(1));
    }
    return DecimalToInt(text);
}

std::int32_t StrToInt(std::string_view text) {
    if (const auto value = TextToInt(text)) {
        return *value;
    }
    throw ZiploError(FormatMessage("'%s' is not a valid integer value", std::string(text)));
}

std::int32_t ColorFromText(std::string_view text, std::int32_t fallback) {
    return TextToInt(text).value_or(fallback);
}
