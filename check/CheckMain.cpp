// ziplo-check: fills in and verifies the CAPs of a CSV list of addresses.
#include "CheckCommand.h"

#include "files/CommandLine.h"
#include "program/ProgramDir.h"

#include <cstdio>
#include <iostream>

int main(int argc, char* argv[]) {
    // A list is bytes: its line ends and encoding go through standard input and output as they are.
    UseBinaryStandardStreams();
    UseUtf8Console();
    // Links resolved: its tables are the ones beside the real program.
    SetProgramPath(OwnProgramPath(argc > 0 ? argv[0] : nullptr));
    return RunZiploCheck(ToolArguments(argc, argv), FoundTables(), {stdin, stdout, &std::cerr});
}
