#pragma once

#include <string>

// The program's own path, filled once by main (tests point it into a temporary directory).
void SetProgramPath(const std::string& path);
const std::string& ProgramPath();

// The running program's own path with its links resolved, for a command-line tool's main (the
// window asks Qt): an installed copy started through its link in bin/ is told by its real
// directory. Falls back on argv[0] where the system does not name the running program.
std::string OwnProgramPath(const char* argv0);

// The program's directory, three ways. All three answer it with a trailing separator; they differ
// only in what they do to the current directory:
//
//   ProgramDirectory          changes nothing            (the command-line tools)
//   GetProgramDir             makes it current, throws   (the window's own name, before a table
//                             when it cannot              or the settings file is opened)
//   ProgramDirIgnoringErrors  makes it current, ignores  (the placement record's rule)
//                             a failure

// The directory as the program's path names it; nothing is entered. The command-line tools find
// their tables through it and never change their current directory.
std::string ProgramDirectory();

// Makes the program's directory current and returns the directory then current.
// Throws InOutError when the directory cannot be made current.
std::string GetProgramDir();

// Tries to make the program's directory current, ignores a failure, and returns whatever
// directory is then current.
std::string ProgramDirIgnoringErrors();

// Text of an input/output error for an operating-system error code.
std::string InOutErrorText(int osError);

#ifdef _WIN32
inline constexpr char PathSeparator = '\\';
#else
inline constexpr char PathSeparator = '/';
#endif
