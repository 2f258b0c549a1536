// ziplo-import-streets: turns a city's open-data street list into its table for ZIPLO: beside
// the program for a portable copy, among the user's own tables for an installed one.
#include "StreetImport.h"
#include "tables/Locations.h"
#include "tables/ProgramDir.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {
// Where a table goes without --out. An installed copy's user directory is made when missing.
std::filesystem::path DefaultTablesDir(const std::filesystem::path& programFile) {
    SetProgramPath(programFile.string());
    if (!IsInstalledCopy()) {
        return programFile.parent_path();
    }
    const std::string dir = UserTablesDir();
    CreateUserDirectory(dir);
    return dir;
}
} // namespace

int main(int argc, char* argv[]) {
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return RunImportStreets(args, DefaultTablesDir(OwnProgramPath(argc > 0 ? argv[0] : nullptr)),
                            std::cout, std::cerr);
}
