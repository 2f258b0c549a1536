#pragma once

// Where this copy of ZIPLO keeps its settings file and finds its table files. Decided once, from
// the program's directory: a portable copy (the build tree, an unpacked folder) keeps everything
// beside the program; an installed copy (a marker file placed by the install beside the program)
// keeps each user's ZIPLO.INI under $XDG_CONFIG_HOME/ziplo/ and each user's own tables under
// $XDG_DATA_HOME/ziplo/, where a table takes the place of the bundled one of the same name.
// Everything that needs one of these paths asks here.

#include <string>
#include <string_view>

// True when the install's marker lies beside the program.
bool IsInstalledCopy();

// Full path of the settings file "ZIPLO.INI" of this copy (for an installed copy, of this user).
std::string SettingsFilePath();

// The directory of this user's own tables, with a trailing separator: the program's directory
// for a portable copy.
std::string UserTablesDir();

// The path to open for a catalogue file name: the user's own table when there is one, else the
// name as given (a bare name resolves against the program's directory, which is current).
std::string TablePathFor(std::string_view fileName);
