#pragma once

// Where this copy of ZIPLO keeps its settings file and finds its table files. Decided once per
// program path: a portable copy (the build tree, an unpacked folder) keeps everything beside the
// program; an installed copy (a marker file placed by the install beside the program) keeps each
// user's ZIPLO.INI under $XDG_CONFIG_HOME/ziplo/ and each user's own tables under
// $XDG_DATA_HOME/ziplo/ (on Windows both in %APPDATA%\ziplo\), where a table takes the place of
// the bundled one of the same name. Everything that needs one of these paths asks here. Paths are
// text as files/Paths.h takes it.

#include <optional>
#include <string>
#include <string_view>

// Name of the marker that the install places beside the program.
inline constexpr std::string_view InstalledMarkerName = "ziplo.installed";

// True when the install's marker lies beside the program.
bool IsInstalledCopy();

// Whether a settings path is wanted for reading or for writing: for writing, the directory of an
// installed copy's settings file is created when missing (a failure shows up at the write).
enum class SettingsAccess { Read, Write };

// Full path of the settings file "ZIPLO.INI" of this copy (for an installed copy, of this user).
// Makes the program's directory current through GetProgramDir, and fails as it does.
std::string SettingsFilePath(SettingsAccess access = SettingsAccess::Read);

// The same file found by the placement record's rule: a failure to make the program's directory
// current is ignored, and a portable copy's file lies in whatever directory is then current.
std::string SettingsFilePathIgnoringErrors(SettingsAccess access = SettingsAccess::Read);

// The directory of this user's own tables, with a trailing separator: the program's directory
// for a portable copy (not made current).
std::string UserTablesDir();

// This user's own table of that catalogue file name, when this copy is installed and the user has
// one (a directory of that name is no table).
std::optional<std::string> UserTablePath(std::string_view fileName);

// The one place that finds a table: the path to open for a catalogue file name, this user's own
// table when there is one, else the bundled one, bundledDir + fileName. The window leaves
// bundledDir empty for a bare name, which resolves against the program's directory it made
// current; the command-line tools give ProgramDirectory().
std::string TablePathFor(std::string_view fileName, const std::string& bundledDir = {});

// The per-user base directories, with a trailing separator ($XDG_CONFIG_HOME/ziplo/ and
// $XDG_DATA_HOME/ziplo/, or their defaults under the home directory; %APPDATA%\ziplo\ for both
// on Windows).
std::string UserConfigDir();
std::string UserDataDir();

// Makes the missing directories of a path, each for its owner only as the XDG base directory
// rules ask. Failures are left for the write that follows to report.
void CreateUserDirectory(const std::string& path);
