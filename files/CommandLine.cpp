#include "CommandLine.h"

namespace {
std::vector<std::string> GivenArguments(int argc, char* argv[]) {
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}
} // namespace

#ifdef _WIN32
#include "Paths.h"

#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <shellapi.h> // after windows.h, which it needs

namespace {
UINT g_consoleCodePage = 0; // the console's own, while ours is in force

void RestoreConsoleCodePage() {
    if (g_consoleCodePage != 0) {
        ::SetConsoleOutputCP(g_consoleCodePage);
    }
}

// Ctrl-C ends the program without its exit handlers: the code page is put back first.
BOOL WINAPI OnConsoleBreak(DWORD) {
    RestoreConsoleCodePage();
    return FALSE;
}
} // namespace

std::vector<std::string> ToolArguments(int argc, char* argv[]) {
    int count = 0;
    if (wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count)) {
        std::vector<std::string> args;
        for (int i = 1; i < count; ++i) {
            args.push_back(Utf8FromWide(wide[i]));
        }
        ::LocalFree(wide);
        return args;
    }
    return GivenArguments(argc, argv);
}

void UseBinaryStandardStreams() {
    ::_setmode(::_fileno(stdin), _O_BINARY);
    ::_setmode(::_fileno(stdout), _O_BINARY);
}

void UseUtf8Console() {
    // No console (output to a file, or a program without one) reads as code page 0.
    const UINT current = ::GetConsoleOutputCP();
    if (current == 0 || current == CP_UTF8 || !::SetConsoleOutputCP(CP_UTF8)) {
        return;
    }
    g_consoleCodePage = current;
    std::atexit(RestoreConsoleCodePage);
    ::SetConsoleCtrlHandler(OnConsoleBreak, TRUE);
}

#else

std::vector<std::string> ToolArguments(int argc, char* argv[]) {
    return GivenArguments(argc, argv);
}

void UseBinaryStandardStreams() {
}

void UseUtf8Console() {
}

#endif
