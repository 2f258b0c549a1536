// hold-open FILE: holds FILE open as a program that shows it does (Excel holds a list it shows):
// others may read it, not write, rename or delete it. Prints "held" once it holds the file, then
// holds it until its standard input ends. Exit code 1 when the file cannot be opened.
#include "files/CommandLine.h"
#include "files/Paths.h"

#include <cstdio>
#include <string>
#include <vector>

#include <windows.h>

int main(int argc, char* argv[]) {
    const std::vector<std::string> args = ToolArguments(argc, argv);
    if (args.size() != 1) {
        std::fputs("usage: hold-open FILE\n", stderr);
        return 2;
    }
    HANDLE file = ::CreateFileW(WideFromUtf8(args[0]).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "hold-open: cannot open %s (error %lu)\n", args[0].c_str(),
                     ::GetLastError());
        return 1;
    }
    std::puts("held");
    std::fflush(stdout);
    while (std::fgetc(stdin) != EOF) {
    }
    ::CloseHandle(file);
    return 0;
}
