#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Access to one INI file with the private-profile rules (settings/IniText.h) on cp1252 bytes.
// Nothing is held between calls: every read reads the file and every write rewrites it whole,
// crash-safe (files/AtomicFile.h). New lines end in CR LF unless the file already uses LF or
// CR alone.
class TIniFile {
public:
    explicit TIniFile(std::string path);

    const std::string& FileName() const { return m_path; }

    // The key's value, or `def` when the file, the section or the key is missing; at most
    // MaxValueLength characters, and nothing from a NUL on.
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view def) const;
    // Throws ZiploError("Unable to write to %s") with the full path when the file system
    // refuses; the file is then unchanged.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);

    // The value by the number syntax, "0x" read as "$"; `def` when it is not a number.
    std::int32_t ReadInteger(std::string_view section, std::string_view key,
                             std::int32_t def) const;
    void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);

    static constexpr std::size_t MaxValueLength = 1023;

private:
    std::string m_path;
};
