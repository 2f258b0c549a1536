#pragma once

// Which encoding a user's text is in, and its conversion to cp1252. A list is judged field by
// field: people paste UTF-8 rows into cp1252 files and the other way round, and each field reads
// right only in its own encoding.

#include "Cp1252.h"
#include "Utf8.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

enum class TextEncoding { Utf8, Cp1252, Utf16Le, Utf16Be };

// UTF-16 when the bytes start with its byte-order mark (FF FE little-endian, FE FF big-endian).
std::optional<TextEncoding> Utf16ByByteOrderMark(std::string_view bytes);

// UTF-16 by its byte-order mark; else UTF-8 when they are well-formed UTF-8 (plain ASCII included),
// cp1252 otherwise.
TextEncoding DetectEncoding(std::string_view bytes);

// The encoding's usual name: "UTF-8", "cp1252", "UTF-16LE", "UTF-16BE".
std::string_view EncodingName(TextEncoding encoding);

// Text holds no NUL byte; UTF-16 saved without its byte-order mark is full of them, one in every
// other byte of Latin text, which is how it is told from other binary files.
bool HasNulBytes(std::string_view bytes);
bool LooksLikeUtf16WithoutMark(std::string_view bytes);

// UTF-16 text to UTF-8, a leading byte-order mark dropped. An unpaired surrogate or an odd last
// byte becomes U+FFFD, which the cp1252 conversion then writes as "?" and counts.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian);

// Whether every byte is below 0x80.
bool IsAscii(std::string_view text);

// How a field was read.
enum class FieldEncoding { Ascii, Utf8, Cp1252 };

// A field as cp1252: well-formed UTF-8 with bytes above ASCII is converted into scratch (and
// *approximated counts the characters written in their nearest form); anything else is cp1252
// already and returned as it stands.
std::string_view FieldAsCp1252(std::string_view field, std::string& scratch,
                               FieldEncoding* read = nullptr, std::size_t* approximated = nullptr);
