#pragma once

#include <stdexcept>
#include <string>

// Every error that reaches the user is one of these; its text is shown as it stands.
class ZiploError : public std::runtime_error {
public:
    explicit ZiploError(const std::string& message) : std::runtime_error(message) {}
};

// An input/output error of the operating system, carrying its error code.
class InOutError : public ZiploError {
public:
    InOutError(int code, const std::string& message) : ZiploError(message), m_code(code) {}
    int Code() const { return m_code; }

private:
    int m_code;
};

// "Cannot open file %s" and friends: printf-style formatting of one string or integer.
std::string FormatMessage(const char* pattern, const std::string& arg);
std::string FormatMessage(const char* pattern, long long arg);
