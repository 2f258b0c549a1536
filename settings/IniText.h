#pragma once

#include <optional>
#include <string>
#include <string_view>

// The private-profile rules on the bytes of an INI file, kept apart from the file itself so that
// tests and fuzzers can feed them from memory.
//
// Lines end in CR LF, LF or a lone CR. A line whose first non-blank character is "[" and that
// holds a "]" opens a section named by the text between them; a line that starts with ";" is a
// comment; any other non-blank line is a key, the text before its first "=" (the whole line when
// there is none). Names are trimmed of blanks and tabs and match without regard to cp1252 letter
// case. Lines before the first section belong to no section. A UTF-8 byte order mark at the very
// start is skipped.
//
// The section, key and value given end at their first CR, LF or NUL, since the rest could not be
// kept in one line and would forge lines of its own; given names are trimmed like the file's.

// The value of the first matching key in any section of that name, trimmed of blanks and tabs,
// with one pair of enclosing double or single quotes removed; nullopt when missing.
std::optional<std::string_view> FindIniValue(std::string_view text, std::string_view section,
                                             std::string_view key);

// The file's bytes with `key` set to `value`: the value after the first matching key's "=" is
// replaced, or the key is added after the last key of the first section of that name, or the
// section and key are appended at the end. Every other line keeps its bytes. New lines end like
// the file's first line, CR LF when the file has no line end yet.
std::string SetIniValue(std::string_view text, std::string_view section, std::string_view key,
                        std::string_view value);
