#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

// A file of the shared data folder beside the checkout, as CTest names it or else as the build
// found it (ZIPLO_SOURCE_SHARED_DIR, defined by the test program that includes this).
inline std::filesystem::path SharedDataFile(const std::string& relative) {
    const char* shared = std::getenv("ZIPLO_SHARED_DIR");
    const std::filesystem::path dir = shared != nullptr ? shared : ZIPLO_SOURCE_SHARED_DIR;
    return dir / relative;
}
