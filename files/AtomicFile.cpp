#include "AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include "Paths.h"

#include <algorithm>

#include <windows.h>
#undef ReplaceFile // windows.h's name for ReplaceFileA or ReplaceFileW; ours is AtomicFile.h's
#endif

namespace {
std::string CannotWrite(const std::string& path, const std::string& reason) {
    return "cannot write " + path + ": " + reason;
}

std::uint64_t ProcessId() {
#ifdef _WIN32
    return ::GetCurrentProcessId();
#else
    return static_cast<std::uint64_t>(::getpid());
#endif
}

// A name beside the file that no one else uses; creating it only where nothing is (O_EXCL,
// CREATE_NEW) makes sure of that.
std::string TempNameFor(const std::string& path) {
    static std::atomic<std::uint64_t> counter{0};
    const auto now =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    const std::uint64_t mix = now ^ (ProcessId() << 32) ^ (counter++ * 0x9E3779B97F4A7C15u);
    static constexpr char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string name = path + ".tmp-";
    std::uint64_t rest = mix;
    for (int i = 0; i < 8; ++i) {
        name.push_back(digits[rest % 36]);
        rest /= 36;
    }
    return name;
}
} // namespace

#ifndef _WIN32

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

private:
    int m_fd;
};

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
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

// The target of a symbolic link, so that replacing the file keeps the link; the path itself
// otherwise, or when the link leads nowhere.
std::string ResolveLink(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
        return path;
    }
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) {
        return path;
    }
    std::string target(resolved);
    std::free(resolved);
    return target;
}

std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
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
    if (!fd.Valid() || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return std::nullopt;
    }
    std::string bytes;
    if (st.st_size > 0) {
        bytes.reserve(static_cast<std::size_t>(st.st_size));
    }
    if (!ReadAll(fd.Get(), bytes)) {
        return std::nullopt;
    }
    return bytes;
}

AtomicFile::AtomicFile(const std::string& path) {
    if (path.empty() || path.back() == '/') {
        throw FileError(CannotWrite(path, "not a file name"));
    }
    m_target = ResolveLink(path);
    struct stat old {};
    bool exists = false;
    {
        // Write access checked by an open itself: a read-only file must not be got round by
        // renaming over it.
        FileDescriptor fd(OpenRetrying(m_target.c_str(), O_WRONLY | O_NONBLOCK));
        if (fd.Valid()) {
            if (::fstat(fd.Get(), &old) != 0 || !S_ISREG(old.st_mode)) {
                throw FileError(CannotWrite(path, "not a regular file"));
            }
            exists = true;
        } else if (errno == EISDIR) {
            throw FileError(CannotWrite(path, "it is a directory"));
        } else if (errno != ENOENT) {
            throw FileError(CannotWrite(path, std::strerror(errno)));
        }
    }
    // Created with no more than the old file's permissions, so a private file is never readable
    // by others on its way in.
    const mode_t createMode = exists ? (old.st_mode & 0666) : 0666;
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        m_temp = TempNameFor(m_target);
        m_fd = OpenRetrying(m_temp.c_str(), O_WRONLY | O_CREAT | O_EXCL, createMode);
        if (m_fd < 0 && errno != EEXIST) {
            throw FileError(CannotWrite(path, std::strerror(errno)));
        }
    }
    if (m_fd < 0) {
        throw FileError(CannotWrite(path, "no free name for a new file beside it"));
    }
    if (exists) {
        // Keeping the owner needs privileges; without them the writer owns the new file.
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
            [[maybe_unused]] const int ignored = ::fchown(m_fd, old.st_uid, old.st_gid);
        }
        ::fchmod(m_fd, old.st_mode & 07777);
    }
}

AtomicFile::~AtomicFile() {
    if (m_fd >= 0) {
        ::close(m_fd);
        ::unlink(m_temp.c_str());
    }
}

void AtomicFile::Write(std::string_view bytes) {
    if (m_fd < 0 || !WriteAll(m_fd, bytes)) {
        const int error = errno;
        throw FileError(CannotWrite(m_target, std::strerror(error)),
                        std::error_code(error, std::generic_category()));
    }
}

void AtomicFile::Commit() {
    const int fd = m_fd;
    m_fd = -1;
    bool done = ::fsync(fd) == 0;
    int error = errno;
    // close reports what the writes left unsaid (NFS reports late errors here).
    if (::close(fd) != 0 && done) {
        done = false;
        error = errno;
    }
    if (done && ::rename(m_temp.c_str(), m_target.c_str()) != 0) {
        done = false;
        error = errno;
    }
    if (!done) {
        ::unlink(m_temp.c_str());
        throw FileError(CannotWrite(m_target, std::strerror(error)),
                        std::error_code(error, std::generic_category()));
    }
    SyncDirectory(DirectoryOf(m_target));
}

namespace {
// The current content of a file about to be rewritten, empty for a missing one; false when the
// file cannot be both read and written, or is no regular file.
bool ReadForRewrite(const std::string& path, std::string& current) {
    if (path.empty() || path.back() == '/') {
        return false;
    }
    // Read and write access both checked by the open itself.
    FileDescriptor fd(OpenRetrying(ResolveLink(path).c_str(), O_RDWR | O_NONBLOCK));
    struct stat st {};
    if (fd.Valid()) {
        return ::fstat(fd.Get(), &st) == 0 && S_ISREG(st.st_mode) && ReadAll(fd.Get(), current);
    }
    return errno == ENOENT;
}
} // namespace

#else // _WIN32

namespace {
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

constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool ReadAll(HANDLE h, std::string& out) {
    char buffer[65536];
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(h, buffer, sizeof buffer, &got, nullptr)) {
            return false;
        }
        if (got == 0) {
            return true;
        }
        out.append(buffer, got);
    }
}

bool WriteAll(HANDLE h, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD put = 0;
        if (!::WriteFile(h, bytes.data(), chunk, &put, nullptr) || put == 0) {
            return false;
        }
        bytes.remove_prefix(put);
    }
    return true;
}

// Why a call failed, in the words the Linux build uses where it has some, so that a message
// reads the same on both; the system's own words otherwise.
std::string ErrorText(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return "No such file or directory";
    case ERROR_ACCESS_DENIED:
        return "Permission denied";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
        return "the file is open in another program; close it there and try again";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return "No space left on device";
    case ERROR_WRITE_PROTECT:
        return "Read-only file system";
    default:
        break;
    }
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string message = length > 0 ? Utf8FromWide(std::wstring_view(text, length)) : "";
    ::LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                message.back() == ' ' || message.back() == '.')) {
        message.pop_back();
    }
    return message.empty() ? "Windows error " + std::to_string(error) : message;
}

// Opens an existing file for writing and for the rename that replaces it: refused (a sharing
// violation) while another program holds it open without letting others write or rename it,
// as Excel does with a list it shows.
HANDLE OpenToReplace(const std::wstring& path) {
    return ::CreateFileW(path.c_str(), GENERIC_WRITE | DELETE, ShareAll, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The attributes a file's replacement keeps; read-only is refused before, a directory never
// gets here.
constexpr DWORD KeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                 FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

} // namespace

std::optional<std::string> ReadRegularFile(const std::string& path) {
    if (path.empty()) {
        return std::nullopt;
    }
    // A directory is not opened without backup semantics; a device or pipe is no disk file.
    Handle h(::CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ, ShareAll, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h.Valid() || ::GetFileType(h.Get()) != FILE_TYPE_DISK) {
        return std::nullopt;
    }
    std::string bytes;
    LARGE_INTEGER size{};
    if (::GetFileSizeEx(h.Get(), &size) && size.QuadPart > 0) {
        bytes.reserve(static_cast<std::size_t>(size.QuadPart));
    }
    if (!ReadAll(h.Get(), bytes)) {
        return std::nullopt;
    }
    return bytes;
}

AtomicFile::AtomicFile(const std::string& path) : m_target(path) {
    if (path.empty() || path.back() == '\\' || path.back() == '/') {
        throw FileError(CannotWrite(path, "not a file name"));
    }
    const DWORD attributes = ::GetFileAttributesW(WideFromUtf8(path).c_str());
    DWORD kept = FILE_ATTRIBUTE_NORMAL;
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
            throw FileError(CannotWrite(path, "it is a directory"));
        }
        if (attributes & FILE_ATTRIBUTE_READONLY) {
            throw FileError(CannotWrite(path, "the file is read-only"));
        }
        // Access checked by an open itself, now rather than after the whole file is made.
        Handle old(OpenToReplace(WideFromUtf8(path)));
        if (!old.Valid()) {
            throw FileError(CannotWrite(path, ErrorText(::GetLastError())));
        }
        if (::GetFileType(old.Get()) != FILE_TYPE_DISK) {
            throw FileError(CannotWrite(path, "not a regular file"));
        }
        if ((attributes & KeptAttributes) != 0) {
            kept = attributes & KeptAttributes;
        }
    } else if (const DWORD error = ::GetLastError(); error != ERROR_FILE_NOT_FOUND) {
        throw FileError(CannotWrite(path, ErrorText(error)));
    }
    for (int attempt = 0; attempt < 100 && m_handle == nullptr; ++attempt) {
        m_temp = TempNameFor(m_target);
        HANDLE h = ::CreateFileW(WideFromUtf8(m_temp).c_str(), GENERIC_WRITE, 0, nullptr,
                                 CREATE_NEW, kept, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            m_handle = h;
        } else if (const DWORD error = ::GetLastError();
                   error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
            throw FileError(CannotWrite(path, ErrorText(error)));
        }
    }
    if (m_handle == nullptr) {
        throw FileError(CannotWrite(path, "no free name for a new file beside it"));
    }
}

AtomicFile::~AtomicFile() {
    if (m_handle != nullptr) {
        ::CloseHandle(static_cast<HANDLE>(m_handle));
        ::DeleteFileW(WideFromUtf8(m_temp).c_str());
    }
}

void AtomicFile::Write(std::string_view bytes) {
    if (m_handle == nullptr || !WriteAll(static_cast<HANDLE>(m_handle), bytes)) {
        const DWORD error = ::GetLastError();
        throw FileError(CannotWrite(m_target, ErrorText(error)),
                        std::error_code(static_cast<int>(error), std::system_category()));
    }
}

void AtomicFile::Commit() {
    HANDLE h = static_cast<HANDLE>(m_handle);
    m_handle = nullptr;
    const std::wstring temp = WideFromUtf8(m_temp);
    const std::wstring target = WideFromUtf8(m_target);
    bool done = ::FlushFileBuffers(h) != 0;
    DWORD error = done ? ERROR_SUCCESS : ::GetLastError();
    if (!::CloseHandle(h) && done) {
        done = false;
        error = ::GetLastError();
    }
    if (done && !::MoveFileExW(temp.c_str(), target.c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        done = false;
        error = ::GetLastError();
        // A file opened meanwhile by another program refuses the rename as access denied.
        if (error == ERROR_ACCESS_DENIED) {
            Handle old(OpenToReplace(target));
            if (!old.Valid() && ::GetLastError() == ERROR_SHARING_VIOLATION) {
                error = ERROR_SHARING_VIOLATION;
            }
        }
    }
    if (!done) {
        ::DeleteFileW(temp.c_str());
        throw FileError(CannotWrite(m_target, ErrorText(error)),
                        std::error_code(static_cast<int>(error), std::system_category()));
    }
}

namespace {
bool ReadForRewrite(const std::string& path, std::string& current) {
    if (path.empty() || path.back() == '\\' || path.back() == '/') {
        return false;
    }
    const std::wstring wide = WideFromUtf8(path);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return ::GetLastError() == ERROR_FILE_NOT_FOUND;
    }
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) {
        return false;
    }
    // Read and write access both checked by the open itself.
    Handle h(::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, ShareAll, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return h.Valid() && ::GetFileType(h.Get()) == FILE_TYPE_DISK && ReadAll(h.Get(), current);
}
} // namespace

#endif

bool RewriteFile(const std::string& path,
                 const std::function<std::string(std::string_view)>& edit) {
    std::string current;
    if (!ReadForRewrite(path, current)) {
        return false;
    }
    try {
        AtomicFile file(path);
        file.Write(edit(current));
        file.Commit();
    } catch (const FileError&) {
        return false;
    }
    return true;
}

void ReplaceFile(const std::string& path, std::string_view bytes) {
    AtomicFile file(path);
    file.Write(bytes);
    file.Commit();
}
