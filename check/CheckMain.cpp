// ziplo-check: fills in and verifies the CAPs of a CSV list of addresses.
#include "CheckCommand.h"

#include "tables/ProgramDir.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char* argv[]) {
    // Links resolved: its tables are the ones beside the real program.
    SetProgramPath(OwnProgramPath(argc > 0 ? argv[0] : nullptr));
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return RunZiploCheck(args, FoundTables(), std::cerr);
}
