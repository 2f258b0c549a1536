#pragma once

#include "program/ProgramDir.h"

#include <filesystem>
#include <string>
#include <system_error>

// Points the program path somewhere for the life of the object. Finding the program's directory
// makes it current, so the directory current at the start is made current again at the end, and
// the program path left empty for the next test.
class ScopedProgramPath {
public:
    explicit ScopedProgramPath(const std::string& path = {})
        : m_savedCwd(std::filesystem::current_path()) {
        SetProgramPath(path);
    }
    ~ScopedProgramPath() {
        std::error_code ec;
        std::filesystem::current_path(m_savedCwd, ec);
        SetProgramPath("");
    }
    ScopedProgramPath(const ScopedProgramPath&) = delete;
    ScopedProgramPath& operator=(const ScopedProgramPath&) = delete;

private:
    std::filesystem::path m_savedCwd;
};
