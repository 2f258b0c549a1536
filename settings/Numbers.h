#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The one number syntax for every number read from the settings file: leading spaces (code 32
// only), then "$" and hexadecimal digits that fit in 32 bits (the bit pattern is the value), or
// an optional sign and decimal digits within the 32-bit range; nothing may follow the digits.
// nullopt when the text is not a number.
std::optional<std::int32_t> TextToInt(std::string_view text);

// Same syntax; throws ZiploError("'%s' is not a valid integer value") with the text.
std::int32_t StrToInt(std::string_view text);

// The text's number, or `fallback` when the text is not a number.
std::int32_t ColorFromText(std::string_view text, std::int32_t fallback);
