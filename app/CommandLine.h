#pragma once

#include <iosfwd>
#include <optional>

// The program's own options, answered before the application object exists (so without a
// display): "--help" and "--version" print to `out` and the program ends with the returned
// status. Any other argument is left to Qt, as always.
std::optional<int> AnswerInfoOption(int argc, char** argv, std::ostream& out);
