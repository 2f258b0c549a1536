#pragma once

#include "StreetImport.h"

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

// One run of ziplo-import-streets in the test's own process, with what it printed kept apart.
struct ToolRun {
    int code;
    std::string out;
    std::string err;
};

inline ToolRun RunTool(const std::vector<std::string>& args,
                       const std::filesystem::path& programDir) {
    std::ostringstream out;
    std::ostringstream err;
    const int code = RunImportStreets(args, programDir.string(), out, err);
    return {code, out.str(), err.str()};
}
