/*
 * Scans the arguments in order and lets the first recognised option decide, so "ziplo --version
 * --help" prints the version alone; the help also reports where this copy keeps its files, worked
 * out from argv[0].
 */
#include "CommandLine.h"

#include "program/Locations.h"
#include "program/ProgramDir.h"

#include <ostream>
#include <string_view>

namespace {
void PrintHelp(const char* argv0, std::ostream& out) {
    out << "usage: ziplo [--help | --version]\n"
           "ZIPLO looks up Italian postal codes (CAP): choose a list, type the beginning of a\n"
           "locality or street name, and copy its CAP, its province or a ready-made address.\n"
           "It takes no options but these two (and the Qt toolkit's own, such as -platform).\n"
           "  --help     print this help and exit\n"
           "  --version  print the version and exit\n";
    // Where this very copy keeps its files.
    SetProgramPath(OwnProgramPath(argv0));
    out << "Settings:   " << SettingsFilePathIgnoringErrors() << "\n";
    if (IsInstalledCopy()) {
        out << "Own tables: " << UserDataDir()
            << " (each takes the place of the bundled table of its name)\n";
    } else {
        out << "Tables:     " << ProgramDirIgnoringErrors() << " (a portable copy)\n";
    }
}
} // namespace

std::optional<int> AnswerInfoOption(int argc, char** argv, std::ostream& out) {
    // argv[0] is the program's own path, which PrintHelp needs, not an option.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help") {
            PrintHelp(argv[0], out);
            return 0;
        }
        if (arg == "--version") {
            out << "ziplo (ZIPLO) " ZIPLO_VERSION "\n";
            return 0;
        }
    }
    // Not the same as a status of 0: main tests whether the optional holds a value, so returning 0
    // here would end the program instead of starting the window.
    return std::nullopt;
}
