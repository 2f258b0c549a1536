#pragma once

// What a command-line tool's main takes from the system, and how its messages reach a person.
// On Windows the arguments come from the UTF-16 command line, so a file name in any script comes
// through whatever the console's code page; elsewhere they are the bytes given.

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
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

// What a tool's arguments ask, read in order up to the first --help, --version or mistake.
struct ToolRequest {
    enum class Asked { Run, Help, Version, Mistake };
    Asked What = Asked::Run;
    std::vector<std::string> Operands; // the arguments that are no options, in order
    std::string Mistake;               // what was wrong, in the tool's words, for Asked::Mistake
};

// Takes one option's value (nothing when the arguments end before it) and answers a mistake's
// words, or nothing to read on.
using OptionValue =
    std::function<std::optional<std::string>(std::size_t option, std::optional<std::string> value)>;

// The one reading of a tool's arguments. Each of the options takes a value, given as
// "--name VALUE" (the next argument, whatever it holds) or "--name=VALUE", and handed to take
// with the option's index. "--help" or "-h" and "--version" ask for those; any other argument
// that starts with '-' is an unknown option, but "-" alone (standard input or output) is an
// operand like any other argument.
ToolRequest ReadToolArguments(const std::vector<std::string>& args,
                              std::span<const std::string_view> options, const OptionValue& take);
