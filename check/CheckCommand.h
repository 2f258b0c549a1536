#pragma once

// The ziplo-check command: arguments in, the checked list out, an exit code back.

#include "AddressCheck.h"

#include <iosfwd>
#include <string>
#include <vector>

// Reads a catalogue table the way every program finds one: the user's own first, then the one
// beside the program (tables/Locations.h). Throws CheckError for one that cannot be read.
TableSource FoundTables();

// ziplo-check IN.csv [OUT.csv]. Returns the exit code: 0 done, 1 the check failed, 2 wrong
// arguments. Messages and the summary go to err.
int RunZiploCheck(const std::vector<std::string>& args, const TableSource& tables,
                  std::ostream& err);
