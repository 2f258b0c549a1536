/*
 * Reads whole files and rewrites them by way of a temporary file, once with POSIX calls and once
 * with the Windows API. RewriteFile loads the current content, passes it to the caller's edit
 * function, writes the result to a new file in the same directory, flushes it and puts it in the
 * old file's place. The order matters: the old file is left alone until the new one is complete on
 * disk. Small owner classes close descriptors and handles on every way out.
 */
#include "SafeFile.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Closes a descriptor when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return m_fd; }
    bool Valid() const { return m_fd >= 0; }
    // Closes now and reports whether the last writes made it (NFS reports late errors here).
    bool Close() {
        // The member is cleared first so that the destructor does not close the same number again;
        // by then it could belong to a file another thread has opened.
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

// Repeats an open that a signal interrupted. O_CLOEXEC keeps the descriptor out of programs
// started later, and O_NOCTTY keeps a terminal at that path from becoming the controlling one. On
// failure errno is still that of the last open, which RewriteFile relies on.
int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::open(path, flags | O_CLOEXEC | O_NOCTTY, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool ReadAll(int fd, std::string& out) {
    char buffer[65536];
    for (;;) {
        // A read may return less than asked, so only 0 counts as the end. On an error, out keeps
        // what was read so far and the callers discard it.
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (got == 0) {
            return true;
        }
        out.append(buffer, static_cast<std::size_t>(got));
    }
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // A write may take only part of the bytes; the next round goes on with the rest.
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

// The target of a symbolic link, so that replacing the file keeps the link; the path itself
// otherwise, or when the link leads nowhere.
std::string ResolveLink(const std::string& path) {
    struct stat st {};
    // lstat looks at the link itself, where stat would report on the file behind it.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
        return path;
    }
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) {
        return path;
    }
    std::string target(resolved);
    // realpath allocated this buffer with malloc, so it has to go back through free.
    std::free(resolved);
    return target;
}

// "/etc/a.ini" gives "/etc", "/a.ini" gives "/" and "a.ini" gives ".".
std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A name beside the file that no one else uses; O_EXCL makes sure of that.
std::string TempNameFor(const std::string& path) {
    static std::atomic<std::uint64_t> counter{0};
    const auto now =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // Clock, process id and counter are mixed so that two calls within one clock tick, or in two
    // processes, tend to get different names. A clash is still possible, and RewriteFile then asks
    // for another name.
    const std::uint64_t mix =
        now ^ (static_cast<std::uint64_t>(::getpid()) << 32) ^ (counter++ * 0x9E3779B97F4A7C15u);
    static constexpr char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string name = path + ".tmp-";
    std::uint64_t rest = mix;
    for (int i = 0; i < 8; ++i) {
        name.push_back(digits[rest % 36]);
        rest /= 36;
    }
    return name;
}

void SyncDirectory(const std::string& dir) {
    // Best effort: the rename is already in place; this only hurries it to the disk.
    FileDescriptor fd(OpenRetrying(dir.c_str(), O_RDONLY | O_DIRECTORY));
    if (fd.Valid()) {
        ::fsync(fd.Get());
    }
}
} // namespace

std::optional<std::string> ReadRegularFile(const std::string& path) {
    if (path.empty()) {
        return std::nullopt;
    }
    // O_NONBLOCK keeps a pipe in the file's place from blocking the open.
    FileDescriptor fd(OpenRetrying(path.c_str(), O_RDONLY | O_NONBLOCK));
    struct stat st {};
    // The check is made on the open descriptor, so it concerns the very file that is read next,
    // even if the path is given to another file in between.
    if (!fd.Valid() || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return std::nullopt;
    }
    std::string bytes;
    // The size only saves reallocations; ReadAll goes on to the real end if the file has grown.
    if (st.st_size > 0) {
        bytes.reserve(static_cast<std::size_t>(st.st_size));
    }
    if (!ReadAll(fd.Get(), bytes)) {
        return std::nullopt;
    }
    return bytes;
}

bool RewriteFile(const std::string& path,
                 const std::function<std::string(std::string_view)>& edit) {
    if (path.empty() || path.back() == '/') {
        return false;
    }
    // Everything below works on the target, so the temporary file lands in the target's directory.
    // A rename cannot cross from one file system to another.
    const std::string target = ResolveLink(path);

    std::string current;
    struct stat old {};
    bool exists = false;
    {
        // Read and write access both checked by the open itself: a read-only file must not be
        // got round by renaming over it, and a file we cannot read cannot keep its other lines.
        FileDescriptor fd(OpenRetrying(target.c_str(), O_RDWR | O_NONBLOCK));
        if (fd.Valid()) {
            if (::fstat(fd.Get(), &old) != 0 || !S_ISREG(old.st_mode) ||
                !ReadAll(fd.Get(), current)) {
                return false;
            }
            // A missing file takes neither branch's return: exists stays false, current stays
            // empty and the old status is not used.
            exists = true;
        } else if (errno != ENOENT) {
            return false;
        }
    }

    // Called before the temporary file exists, so an exception from edit leaves nothing to clean
    // up.
    const std::string bytes = edit(current);

    std::string tempPath;
    int rawFd = -1;
    // Created with no more than the old file's permissions, so a private file is never readable
    // by others on its way in.
    const mode_t createMode = exists ? (old.st_mode & 0666) : 0666;
    for (int attempt = 0; attempt < 100 && rawFd < 0; ++attempt) {
        tempPath = TempNameFor(target);
        rawFd = OpenRetrying(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL, createMode);
        // Only a name already taken is worth another try. A full disk or a forbidden directory
        // would fail the same way each time.
        if (rawFd < 0 && errno != EEXIST) {
            return false;
        }
    }
    if (rawFd < 0) {
        return false;
    }
    FileDescriptor fd(rawFd);
    if (exists) {
        // Keeping the owner needs privileges; without them the writer owns the new file.
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
            [[maybe_unused]] const int ignored = ::fchown(fd.Get(), old.st_uid, old.st_gid);
        }
        ::fchmod(fd.Get(), old.st_mode & 07777);
    }
    // The flush comes before the rename; otherwise a crash could leave the file's name on content
    // that never reached the disk.
    const bool written = WriteAll(fd.Get(), bytes) && ::fsync(fd.Get()) == 0;
    // Close stands first so that it runs even after a failed write, and its own failure also
    // prevents the rename.
    if (!fd.Close() || !written || ::rename(tempPath.c_str(), target.c_str()) != 0) {
        ::unlink(tempPath.c_str());
        return false;
    }
    SyncDirectory(DirectoryOf(target));
    return true;
}

#else // _WIN32

#include <algorithm>
#include <string>

#include <windows.h>

namespace {
// Owns a handle from CreateFile, which reports failure as INVALID_HANDLE_VALUE and not as null.
class Handle {
public:
    explicit Handle(HANDLE h) : m_h(h) {}
    ~Handle() {
        if (Valid()) {
            ::CloseHandle(m_h);
        }
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE Get() const { return m_h; }
    bool Valid() const { return m_h != INVALID_HANDLE_VALUE; }

private:
    HANDLE m_h;
};

bool ReadAll(HANDLE h, std::string& out) {
    char buffer[65536];
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(h, buffer, sizeof buffer, &got, nullptr)) {
            return false;
        }
        // A successful ReadFile of zero bytes marks the end of the file.
        if (got == 0) {
            return true;
        }
        out.append(buffer, got);
    }
}

bool WriteAll(HANDLE h, std::string_view bytes) {
    while (!bytes.empty()) {
        // WriteFile takes a 32-bit length, so larger content goes out in pieces of at most 1 GiB.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD put = 0;
        // A write that succeeds without taking a byte counts as failure, or the loop would never
        // end.
        if (!::WriteFile(h, bytes.data(), chunk, &put, nullptr) || put == 0) {
            return false;
        }
        bytes.remove_prefix(put);
    }
    return true;
}

// Process id, clock and counter make the name. There is no second attempt on this side: if the
// name is taken, CREATE_NEW fails and RewriteFile returns false.
std::string TempNameFor(const std::string& path) {
    static std::atomic<std::uint64_t> counter{0};
    const auto now =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return path + ".tmp-" + std::to_string(::GetCurrentProcessId()) + "-" +
           std::to_string(now ^ counter++);
}
} // namespace

// Paths are in the ANSI code page, as every text of the program.
std::optional<std::string> ReadRegularFile(const std::string& path) {
    if (path.empty()) {
        return std::nullopt;
    }
    const DWORD attrs = ::GetFileAttributesA(path.c_str());
    if (attrs == INVALID_FILE_ATTRIBUTES || (attrs & FILE_ATTRIBUTE_DIRECTORY)) {
        return std::nullopt;
    }
    // Sharing for reading and writing lets the open succeed while another program has the file
    // open for writing.
    Handle h(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    std::string bytes;
    // A device or pipe can pass the attribute check above; only a disk file goes on to be read.
    if (!h.Valid() || ::GetFileType(h.Get()) != FILE_TYPE_DISK || !ReadAll(h.Get(), bytes)) {
        return std::nullopt;
    }
    return bytes;
}

bool RewriteFile(const std::string& path,
                 const std::function<std::string(std::string_view)>& edit) {
    if (path.empty() || path.back() == '\\' || path.back() == '/') {
        return false;
    }
    std::string current;
    const DWORD attrs = ::GetFileAttributesA(path.c_str());
    const bool exists = attrs != INVALID_FILE_ATTRIBUTES;
    if (exists) {
        // A read-only file is refused, never replaced.
        if (attrs & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) {
            return false;
        }
        // Write access is asked for although nothing is written through this handle: the open then
        // fails if the file may not be changed. Without FILE_SHARE_WRITE it also fails while
        // another program has the file open for writing. The handle closes with this block, before
        // the file is replaced.
        Handle h(::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!h.Valid() || ::GetFileType(h.Get()) != FILE_TYPE_DISK || !ReadAll(h.Get(), current)) {
            return false;
        }
    } else if (::GetLastError() != ERROR_FILE_NOT_FOUND) {
        return false;
    }

    const std::string bytes = edit(current);
    const std::string tempPath = TempNameFor(path);
    {
        // A share mode of 0 keeps other programs out while the content is incomplete. The
        // surrounding block closes the handle before the replacement below, which could not open
        // the file otherwise.
        Handle h(::CreateFileA(tempPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!h.Valid()) {
            return false;
        }
        if (!WriteAll(h.Get(), bytes) || !::FlushFileBuffers(h.Get())) {
            ::DeleteFileA(tempPath.c_str());
            return false;
        }
    }
    // ReplaceFile needs an existing target and carries its attributes and access rules over to the
    // new file. For a new file MoveFileEx is used without permission to overwrite, so it fails if
    // someone has created the path in the meantime.
    const BOOL replaced =
        exists ? ::ReplaceFileA(path.c_str(), tempPath.c_str(), nullptr,
                                REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)
               : ::MoveFileExA(tempPath.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH);
    if (!replaced) {
        ::DeleteFileA(tempPath.c_str());
        return false;
    }
    return true;
}

#endif
