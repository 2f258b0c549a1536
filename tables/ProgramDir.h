#pragma once

#include <string>

// The program's own path, filled once by main (tests point it into a temporary directory).
void SetProgramPath(const std::string& path);
const std::string& ProgramPath();

// The running program's own path with its links resolved, for a command-line tool's main (the
// window asks Qt): an installed copy started through its link in bin/ is told by its real
// directory. Falls back on argv[0] where the system does not name the running program.
std::string OwnProgramPath(const char* argv0);

// The program's directory with a trailing separator, as its path names it; nothing is entered.
// The command-line tools find their tables through it and never change their current directory.
std::string ProgramDirectory();

// Makes the program's directory current and returns it with a trailing separator.
// Throws InOutError when the directory cannot be made current.
std::string GetProgramDir();

// Same directory, but a failure to make it current is ignored (the placement record's rule).
std::string ProgramDirIgnoringErrors();

// Text of an input/output error for an operating-system error code.
std::string InOutErrorText(int osError);

#ifdef _WIN32
inline constexpr char PathSeparator = '\\';
#else
inline constexpr char PathSeparator = '/';
#endif
