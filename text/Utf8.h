#pragma once

// UTF-8 itself: its byte-order mark, one code point read or written. Beneath both cp1252 and the
// judging of encodings, which each read and write UTF-8.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// What some editors write before UTF-8 text.
inline constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";

// Decodes one well-formed UTF-8 sequence at bytes[pos] and steps over it; nothing for a
// malformed one (pos unchanged).
std::optional<char32_t> DecodeUtf8(std::string_view bytes, std::size_t& pos);
void AppendUtf8(std::string& out, char32_t codePoint);
