#pragma once

// Small helpers for reading fields people typed.

#include <string_view>

inline bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// True for an empty text too.
inline bool AllDigits(std::string_view text) {
    for (const char c : text) {
        if (!IsDigit(c)) {
            return false;
        }
    }
    return true;
}

// A byte that ends a word of an address: a blank or control byte, a no-break space, a comma or
// a semicolon.
inline bool IsWordSeparator(unsigned char c) {
    return c <= ' ' || c == 0xA0 || c == ',' || c == ';';
}

// The text without the blanks and TABs around it.
inline std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
        s.remove_suffix(1);
    }
    return s;
}
