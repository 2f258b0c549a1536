/*
 * Turns the process's command line into text arguments, reads them into a ToolRequest, and sets up
 * the standard streams and console for a tool. ToolArguments drops the program's name, giving the
 * list that ReadToolArguments expects. That reading is one left-to-right pass, shared by both
 * platforms, while the other functions have a Windows version and a plain one. On Windows,
 * UseUtf8Console and RestoreConsoleCodePage share g_consoleCodePage, where 0 means there is
 * nothing to put back.
 */
#include "CommandLine.h"

#include <algorithm>

namespace {
std::vector<std::string> GivenArguments(int argc, char* argv[]) {
    // With argc 0 there is no program name to skip, and the range is empty instead of running
    // backwards.
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}
} // namespace

ToolRequest ReadToolArguments(const std::vector<std::string>& args,
                              std::span<const std::string_view> options, const OptionValue& take) {
    ToolRequest request;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const auto option =
            std::find_if(options.begin(), options.end(), [&arg](std::string_view o) {
                // The '=' must follow the name directly: with an option "--out", "--out=x" matches
                // but "--output" does not and ends as an unknown option.
                return arg == o ||
                       (arg.starts_with(o) && arg.size() > o.size() && arg[o.size()] == '=');
            });
        if (option != options.end()) {
            std::optional<std::string> value;
            if (arg.size() > option->size()) {
                // "--name=" hands over an empty string, which take can tell from the nullopt of a
                // missing value.
                value = arg.substr(option->size() + 1);
            } else if (i + 1 < args.size()) {
                // Moving i on consumes the value, so "--name --help" takes "--help" as the value
                // and asks for no help.
                value = args[++i];
            }
            const auto index = static_cast<std::size_t>(option - options.begin());
            if (std::optional<std::string> mistake = take(index, std::move(value))) {
                request.What = ToolRequest::Asked::Mistake;
                request.Mistake = std::move(*mistake);
                return request;
            }
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            request.What = ToolRequest::Asked::Help;
            return request;
        }
        if (arg == "--version") {
            request.What = ToolRequest::Asked::Version;
            return request;
        }
        // The size test lets "-" and an empty argument through as operands; front() needs a
        // non-empty string.
        if (arg.size() > 1 && arg.front() == '-') {
            request.What = ToolRequest::Asked::Mistake;
            request.Mistake = "unknown option " + arg;
            return request;
        }
        request.Operands.push_back(arg);
    }
    return request;
}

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
    // FALSE passes the event to the next handler, so the program still ends as usual.
    return FALSE;
}
} // namespace

std::vector<std::string> ToolArguments(int argc, char* argv[]) {
    int count = 0;
    // When the system cannot split the wide command line, argv is the fallback.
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
    // Stored only after the switch succeeded, so the exit and break handlers never restore a code
    // page that was not replaced.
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
