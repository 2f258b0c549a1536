#include "Locations.h"

#include "ProgramDir.h"

// Portable copies only, for now: everything beside the program.
bool IsInstalledCopy() {
    return false;
}

std::string SettingsFilePath() {
    return GetProgramDir() + "ZIPLO.INI";
}

std::string UserTablesDir() {
    return GetProgramDir();
}

std::string TablePathFor(std::string_view fileName) {
    return std::string(fileName);
}
