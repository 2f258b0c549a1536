/*
 * Converts file names between the program's text and the system's own form, and opens files by
 * such names. Outside Windows the bytes pass through unchanged. On Windows, paths and file opening
 * go through WideFromUtf8 and Utf8FromWide, which also serve RunningProgramPath.
 */
#include "Paths.h"

#ifndef _WIN32

std::filesystem::path PathFromText(std::string_view text) {
    return std::filesystem::path(text);
}

std::string PathText(const std::filesystem::path& path) {
    return path.string();
}

std::FILE* OpenFile(const std::string& path, const char* mode) {
    return std::fopen(path.c_str(), mode);
}

#else

#include <windows.h>

#include <climits>

std::wstring WideFromUtf8(std::string_view text) {
    // The system calls count in int, so a longer text gives an empty result, as an empty one does.
    if (text.empty() || text.size() > INT_MAX) {
        return {};
    }
    const int size = static_cast<int>(text.size());
    // The first call only measures, the second fills. With an explicit size no terminator is
    // counted: "Città" is 6 bytes and becomes 5 wide units.
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    return wide;
}

std::string Utf8FromWide(std::wstring_view text) {
    if (text.empty() || text.size() > INT_MAX) {
        return {};
    }
    const int size = static_cast<int>(text.size());
    const int length =
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

// The standard library would read a narrow name in the ANSI code page: the conversion is ours.
std::filesystem::path PathFromText(std::string_view text) {
    return std::filesystem::path(WideFromUtf8(text));
}

std::string PathText(const std::filesystem::path& path) {
    return Utf8FromWide(path.native());
}

std::FILE* OpenFile(const std::string& path, const char* mode) {
    return ::_wfopen(WideFromUtf8(path).c_str(), WideFromUtf8(mode).c_str());
}

std::string RunningProgramPath() {
    // Long paths are cut to the buffer's size: the buffer grows until the path fits.
    std::wstring path(MAX_PATH, L'\0');
    // From MAX_PATH, 260, the size doubles up to 16640; the next, 33280, ends the loop.
    while (path.size() <= 32768) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return {};
        }
        // A path that fits reports its length without the terminator, always below the buffer's
        // size; an equal length means it was cut.
        if (length < path.size()) {
            path.resize(length);
            return Utf8FromWide(path);
        }
        path.resize(path.size() * 2);
    }
    return {};
}

#endif
