// ziplo-import-streets: turns a city's open-data street list into its table for ZIPLO: beside
// the program for a portable copy, among the user's own tables for an installed one.
#include "StreetImport.h"

#include "files/CommandLine.h"
#include "program/Locations.h"
#include "program/ProgramDir.h"

#include <iostream>
#include <string>

int main(int argc, char* argv[]) {
    UseUtf8Console();
    SetProgramPath(OwnProgramPath(argc > 0 ? argv[0] : nullptr));
    // An installed copy's own tables go to a directory of the user's, made when missing.
    const std::string tablesDir = UserTablesDir();
    if (IsInstalledCopy()) {
        CreateUserDirectory(tablesDir);
    }
    return RunImportStreets(ToolArguments(argc, argv), tablesDir, std::cout, std::cerr);
}
