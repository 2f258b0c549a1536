#pragma once

// File names as the program's text. A name that comes in as text (an argument, a table's place,
// a settings path) is made a path here, and a path that goes into a message or back into text
// is made text here. On Linux the text is the name's own bytes; on Windows, whose names are
// UTF-16, it is UTF-8, so that any name ("Città.csv" in a folder "Località") comes through
// whole, whatever the system's code page.

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

std::filesystem::path PathFromText(std::string_view text);
std::string PathText(const std::filesystem::path& path);

// std::fopen by a name given as text; nullptr and errno as std::fopen leaves them.
std::FILE* OpenFile(const std::string& path, const char* mode);

#ifdef _WIN32
// The running program's own path, as the system names it; empty when it does not.
std::string RunningProgramPath();

// UTF-8 and the system's UTF-16. Invalid sequences become U+FFFD.
std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);
#endif
