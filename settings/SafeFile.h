#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The whole content of a regular file; nullopt when it is missing, unreadable or not a regular
// file (a directory, or a pipe that would block).
std::optional<std::string> ReadRegularFile(const std::string& path);

// Replaces the file's content with edit(current content), the current content being empty for a
// missing file. The new content goes to a fresh file beside the old one, is flushed to the disk
// and then renamed over the old one, so a crash at any moment leaves either the old or the new
// file whole. The new file keeps the old one's permissions (and its owner where allowed); a new
// file gets the usual ones. A symbolic link is followed and stays a link.
//
// Returns false, with nothing changed, when the file system refuses: the path is not a regular
// file, the existing file cannot be both read and written by this process, or the directory
// does not take the new file. Root passes the permission checks as it does everywhere else.
bool RewriteFile(const std::string& path, const std::function<std::string(std::string_view)>& edit);
