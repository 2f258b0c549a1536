// ziplo-import-streets: turns a city's open-data street list into its table beside ZIPLO.
#include "StreetImport.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

namespace {
// The directory of this program: its tables go beside it.
std::filesystem::path ProgramDirectory(const char* argv0) {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || self.empty()) {
        self = std::filesystem::absolute(argv0 != nullptr ? argv0 : "", ec);
    }
    return self.parent_path();
}
} // namespace

int main(int argc, char* argv[]) {
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return RunImportStreets(args, ProgramDirectory(argc > 0 ? argv[0] : nullptr), std::cout,
                            std::cerr);
}
