#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

// Every error that reaches the user is one of these; its text is shown as it stands.
class ZiploError : public std::runtime_error {
public:
    explicit ZiploError(const std::string& message) : std::runtime_error(message) {}

    // A message that names a file: "%s" in the pattern becomes the name. The name keeps the
    // file system's encoding (UTF-8 on Linux) while the rest of the text is cp1252, so whoever
    // shows the text decodes the two parts apart.
    static ZiploError AboutFile(const char* pattern, const std::string& name);

    // Where the file's name sits in what(); both 0 when the message names no file.
    std::size_t FileNameAt() const { return m_nameAt; }
    std::size_t FileNameLength() const { return m_nameLength; }

protected:
    ZiploError(const std::string& message, std::size_t nameAt, std::size_t nameLength)
        : std::runtime_error(message), m_nameAt(nameAt), m_nameLength(nameLength) {}

private:
    std::size_t m_nameAt = 0;
    std::size_t m_nameLength = 0;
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
