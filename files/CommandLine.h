#pragma once

// What a command-line tool's main takes from the system, and how its messages reach a person.
// On Windows the arguments come from the UTF-16 command line, so a file name in any script comes
// through whatever the console's code page; elsewhere they are the bytes given.

#include <string>
#include <vector>

// The arguments after the program's name, as text (files/Paths.h: UTF-8 on Windows).
std::vector<std::string> ToolArguments(int argc, char* argv[]);

// Standard input and output carry bytes as they are: Windows' text mode would write CR LF for
// each LF and stop reading at a Ctrl-Z. Nothing to do elsewhere.
void UseBinaryStandardStreams();

// The messages are UTF-8: a Windows console is told to show them so until the program ends, and
// then shows its own code page again. What goes to a file or a pipe is the bytes written. Nothing
// to do elsewhere.
void UseUtf8Console();
