/*
 * Joins the INI text rules to whole-file reads and rewrites. Integers travel through the string
 * calls, so they share the same limits and errors. Since no content is cached, a read sees changes
 * made by others since the last call.
 */
#include "IniFile.h"

#include "IniText.h"
#include "Numbers.h"
#include "files/AtomicFile.h"
#include "files/Paths.h"
#include "program/Error.h"

#include <filesystem>
#include <system_error>

namespace {
// Applied to the caller's default as well as to stored values. The cut at NUL comes before the
// length limit; without a NUL, find gives npos and the whole value is kept.
std::string Returned(std::string_view value) {
    value = value.substr(0, value.find('\0'));
    return std::string(value.substr(0, TIniFile::MaxValueLength));
}

std::string FullPath(const std::string& path) {
    std::error_code ec;
    const auto full = std::filesystem::absolute(PathFromText(path), ec);
    // If no absolute path can be formed, the error message shows the path as given.
    return ec || path.empty() ? path : PathText(full);
}
} // namespace

TIniFile::TIniFile(std::string path) : m_path(std::move(path)) {
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 std::string_view def) const {
    if (const auto bytes = ReadRegularFile(m_path)) {
        if (const auto value = FindIniValue(*bytes, section, key)) {
            return Returned(*value);
        }
    }
    return Returned(def);
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    const bool written = RewriteFile(m_path, [&](std::string_view current) {
        return SetIniValue(current, section, key, value);
    });
    if (!written) {
        throw ZiploError::AboutFile("Unable to write to %s", FullPath(m_path));
    }
}

std::int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key,
                                   std::int32_t def) const {
    std::string text = ReadString(section, key, "");
    // "0x1F" becomes "$1F", while a bare "0x" is too short and "-0x1F" does not start with the
    // prefix, so both go on unchanged.
    if (text.size() >= 3 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.replace(0, 2, "$");
    }
    return TextToInt(text).value_or(def);
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
    WriteString(section, key, std::to_string(value));
}
