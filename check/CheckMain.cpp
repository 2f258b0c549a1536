// ziplo-check: fills in and verifies the CAPs of a CSV list of addresses.
#include "CheckFile.h"

#include "tables/Locations.h"
#include "tables/ProgramDir.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

namespace {
// This program's own path, links resolved, so that its tables are the ones beside it.
std::string SelfPath(const char* argv0) {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || self.empty()) {
        self = std::filesystem::absolute(argv0 != nullptr ? argv0 : "", ec);
    }
    return self.string();
}
} // namespace

int main(int argc, char* argv[]) {
    SetProgramPath(SelfPath(argc > 0 ? argv[0] : nullptr));
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return RunZiploCheck(
        args,
        [] {
            return TableDirs{UserTablesDir(), GetProgramDir()};
        },
        std::cerr);
}
