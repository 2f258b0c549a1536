// ziplo-check: fills in and verifies the CAPs of a CSV list of addresses.
#include "CheckCommand.h"

#include "tables/ProgramDir.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

int main(int argc, char* argv[]) {
#ifdef _WIN32
    // A list is bytes: its line ends and encoding go through standard input and output as they are.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    // Links resolved: its tables are the ones beside the real program.
    SetProgramPath(OwnProgramPath(argc > 0 ? argv[0] : nullptr));
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return RunZiploCheck(args, FoundTables(), {stdin, stdout, &std::cerr});
}
