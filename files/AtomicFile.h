#pragma once

// Every file ZIPLO writes (ZIPLO.INI, a street table, a checked list) is written to a fresh file
// beside it, flushed to the disk and then renamed over the old one, so a crash at any moment
// leaves either the old or the new file whole. The new file keeps the old one's permissions (and
// its owner where allowed), on Windows its attributes (hidden, system, archive); a new file gets
// the usual ones. A symbolic link is followed and stays a link (on Linux; on Windows, where links
// need privileges, the link's place gets the file). Every refusal is checked before
// anything changes: on Windows also a file that another program holds open (Excel holds the
// lists it shows), which is named as such and left as it was with nothing beside it.
//
// Paths are text as files/Paths.h takes it (UTF-8 on Windows).

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

// windows.h names ReplaceFileA or ReplaceFileW ReplaceFile; ours is the function below.
#ifdef ReplaceFile
#undef ReplaceFile
#endif

class FileError : public std::runtime_error {
public:
    explicit FileError(const std::string& message, std::error_code code = {})
        : std::runtime_error(message), m_code(code) {}
    // The system's reason where it gave one (a full disk while writing), for a caller that
    // tells it in its own words.
    std::error_code Code() const { return m_code; }

private:
    std::error_code m_code;
};

// The whole content of a regular file; nullopt when it is missing, unreadable or not a regular
// file (a directory, or a pipe that would block).
std::optional<std::string> ReadRegularFile(const std::string& path);

// A file being written in place of another.
class AtomicFile {
public:
    // Refuses, with FileError "cannot write PATH: reason" and nothing changed, a path that is not
    // a regular file, an existing file this process may not write, and a directory that does not
    // take the new file.
    explicit AtomicFile(const std::string& path);
    // A file never committed is removed: the old one stays as it was.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    void Write(std::string_view bytes);
    // Flushes the new file to the disk and puts it in the old one's place.
    void Commit();

private:
    std::string m_target; // the path with its links resolved
    std::string m_temp;
    int m_fd = -1;
    void* m_handle = nullptr; // Windows
};

// The file's content replaced by bytes, through an AtomicFile. Throws FileError.
void ReplaceFile(const std::string& path, std::string_view bytes);

// Replaces the file's content with edit(current content), the current content being empty for a
// missing file. Returns false, with nothing changed, when the file system refuses: the path is
// not a regular file, the existing file cannot be both read and written by this process (a file
// we cannot read cannot keep its other lines), or the directory does not take the new file. Root
// passes the permission checks as it does everywhere else.
bool RewriteFile(const std::string& path, const std::function<std::string(std::string_view)>& edit);
