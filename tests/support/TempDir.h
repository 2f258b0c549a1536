#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// A fresh directory under the system's temporary directory, removed with everything in it
// when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    // The full path of a name inside, "/" read as the system's separator.
    std::string File(std::string_view name) const {
        return (m_path / name).make_preferred().string();
    }
    // Writes bytes exactly as given (no newline translation) and returns the full path.
    std::string Write(std::string_view name, std::string_view bytes) const;

private:
    std::filesystem::path m_path;
};

std::string ReadWholeFile(const std::string& path);

// The names in a directory, sorted: a test tells from them that nothing was left behind.
std::vector<std::string> Entries(const std::filesystem::path& dir);

// A file's permission bits.
unsigned ModeOf(const std::string& path);
