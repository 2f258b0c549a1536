#pragma once

#include "files/Paths.h"

#include <QString>

#include <filesystem>
#include <string>
#include <string_view>

// File names between Qt and the program's text (files/Paths.h): on Linux the name's own bytes
// in the file system's encoding, on Windows UTF-8 with the system's backslashes, so that a name
// outside any code page ("Città.csv" in a folder "Località") comes through whole.
std::string ToPathText(const QString& path);
QString FromPathText(std::string_view text);

// A path for Qt, through its text.
inline QString FromPath(const std::filesystem::path& path) {
    return FromPathText(PathText(path));
}
