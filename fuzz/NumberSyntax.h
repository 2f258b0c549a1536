#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A slow second reading of the settings' number syntax: leading spaces (code 32 only), then
// "$" and hexadecimal digits whose value fits in 32 bits, or an optional sign and decimal
// digits from -2147483648 to 2147483647, and nothing after the digits.
inline std::optional<std::int32_t> ReferenceTextToInt(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    if (i == text.size()) {
        return std::nullopt;
    }
    const auto isHex = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    };
    const auto isDecimal = [](char c) { return c >= '0' && c <= '9'; };
    if (text[i] == '$') {
        std::string digits(text.substr(i + 1));
        if (digits.empty()) {
            return std::nullopt;
        }
        for (const char c : digits) {
            if (!isHex(c)) {
                return std::nullopt;
            }
        }
        const std::size_t nonZero = digits.find_first_not_of('0');
        digits = nonZero == std::string::npos ? "0" : digits.substr(nonZero);
        if (digits.size() > 8) {
            return std::nullopt;
        }
        return static_cast<std::int32_t>(
            static_cast<std::uint32_t>(std::stoul(digits, nullptr, 16)));
    }
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') {
        negative = text[i] == '-';
        ++i;
    }
    std::string digits(text.substr(i));
    if (digits.empty()) {
        return std::nullopt;
    }
    for (const char c : digits) {
        if (!isDecimal(c)) {
            return std::nullopt;
        }
    }
    const std::size_t nonZero = digits.find_first_not_of('0');
    digits = nonZero == std::string::npos ? "0" : digits.substr(nonZero);
    if (digits.size() > 10) {
        return std::nullopt;
    }
    const long long magnitude = std::stoll(digits);
    const long long value = negative ? -magnitude : magnitude;
    if (value < -2147483648LL || value > 2147483647LL) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

// The conversion error's text as what() shows it: a C string, so it ends at a NUL.
inline std::string ReferenceConversionError(std::string_view text) {
    const std::string message = "'" + std::string(text) + "' is not a valid integer value";
    return message.substr(0, message.find('\0'));
}
