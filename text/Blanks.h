#pragma once

// Small helpers for reading fields people typed.

#include <string_view>

inline bool IsDigit(char c) {
    return c >= '0' && c <= '9';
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
