#pragma once

#include "FuzzCheck.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <unistd.h>

// Files for the targets that go through the disk. A file not written whole would make every
// later check about it wrong, so a failed write is a broken check.
inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    Require(out.good(), "the test file is written");
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A directory of this process's own under the temporary directory (the process id tells
// two runs at once apart), removed with everything in it when the fuzzer exits.
inline std::filesystem::path FuzzTempDir(std::string_view prefix) {
    namespace fs = std::filesystem;
    // Made before the removal is registered, so it is still there when the removal runs.
    static std::vector<fs::path> made;
    std::error_code ec;
    const fs::path dir =
        fs::temp_directory_path(ec) / (std::string(prefix) + std::to_string(::getpid()));
    fs::create_directories(dir);
    if (made.empty()) {
        std::atexit([] {
            for (const fs::path& d : made) {
                std::error_code ignored;
                fs::remove_all(d, ignored);
            }
        });
    }
    made.push_back(dir);
    return dir;
}
