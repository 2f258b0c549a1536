#pragma once

#include <string>

// What one read of the registered user name found: the name of the value read, and whether it
// was missing, held text, or held something else.
struct RegisteredName {
    enum class Kind { Missing, Text, OtherType };
    std::string ValueName;
    Kind DataType = Kind::Missing;
    std::string Text; // cp1252
};

// The name of the user to whom the system is registered. Windows keeps it in the registry
// ("RegisteredOwner", or "DefName" on the 95 family, whichever the system's version says); a
// POSIX system has none, and gives the account's full name from the password database.
RegisteredName ReadRegisteredName();
