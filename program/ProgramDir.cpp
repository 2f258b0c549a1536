/*
 * Keeps the program's path in one shared string and derives the program's directory from it by
 * cutting text. The path must be set first, since an empty one yields no directory to enter. Two
 * of the lookups change the current directory of the whole process and then report what the system
 * says is current, while the third works on the text alone. Failures to enter travel as an error
 * code, which one caller turns into an exception and the other drops.
 */
#include "ProgramDir.h"

#include "Error.h"

#include "files/Paths.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace {
// A static inside the function is built at first use, so the path can be set or read during static
// initialisation too.
std::string& ProgramPathStorage() {
    static std::string path;
    return path;
}

bool IsSeparator(char c) {
#ifdef _WIN32
    return c == '\\' || c == '/';
#else
    return c == '/';
#endif
}

// The program's directory without its trailing separator; a root keeps what makes it a root.
std::string DirectoryToEnter() {
    std::string dir = ProgramDirectory();
#ifndef _WIN32
    const std::size_t cut = dir.size();
#endif
    if (!dir.empty() && IsSeparator(dir.back())) {
        dir.pop_back();
    }
#ifndef _WIN32
    // For "/ziplo" the directory is "/", which the step above empties; a nonzero cut tells this
    // from a path without any separator, which must stay empty.
    if (dir.empty() && cut > 0) {
        dir.push_back('/'); // assigning "/" trips GCC 12 -Wrestrict at -O2
    }
#endif
    return dir;
}

bool EnterDirectory(const std::string& dir, std::error_code& ec) {
    ec.clear();
    // An empty directory gets the code for a missing one, so GetProgramDir reports it as "File not
    // found".
    if (dir.empty()) {
        ec = std::make_error_code(std::errc::no_such_file_or_directory);
        return false;
    }
    std::filesystem::current_path(PathFromText(dir), ec);
    return !ec;
}

std::string CurrentDirWithSeparator() {
    std::error_code ec;
    std::string dir = PathText(std::filesystem::current_path(ec));
    // The empty test must come first, because back() on an empty string is undefined.
    if (dir.empty() || !IsSeparator(dir.back())) {
        dir += PathSeparator;
    }
    return dir;
}
} // namespace

void SetProgramPath(const std::string& path) {
    ProgramPathStorage() = path;
}

const std::string& ProgramPath() {
    return ProgramPathStorage();
}

std::string OwnProgramPath(const char* argv0) {
    std::error_code ec;
#ifdef _WIN32
    if (std::string self = RunningProgramPath(); !self.empty()) {
        return self;
    }
    return PathText(std::filesystem::weakly_canonical(PathFromText(argv0 ? argv0 : ""), ec));
#else
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Without a readable /proc link, argv[0] is resolved against the current directory, so this
    // has to run before that directory changes.
    if (ec || self.empty()) {
        self = std::filesystem::weakly_canonical(argv0 != nullptr ? argv0 : "", ec);
    }
    return self.string();
#endif
}

std::string InOutErrorText(int osError) {
    // The C runtime's error numbers, which std::filesystem reports on Windows too: MinGW's runtime
    // maps the system's codes to them.
    switch (osError) {
    case ENOENT:
        return "File not found";
    case ENOTDIR:
    case ENAMETOOLONG:
    // Windows' "directory name is invalid": a file where a folder is named.
    case EINVAL:
        return "Invalid filename";
    case EMFILE:
    case ENFILE:
        return "Too many open files";
    case EACCES:
    case EPERM:
        return "File access denied";
    default:
        break;
    }
    return FormatMessage("I/O error %d", static_cast<long long>(osError));
}

std::string ProgramDirectory() {
    std::string dir = ProgramPathStorage();
    std::size_t cut = dir.size();
    // Scans back to just after the last separator: "/opt/ziplo/ziplo" gives "/opt/ziplo/", and a
    // bare "ziplo" gives an empty string.
    while (cut > 0 && !IsSeparator(dir[cut - 1])) {
        --cut;
    }
    dir.resize(cut);
    return dir;
}

std::string GetProgramDir() {
    std::error_code ec;
    if (!EnterDirectory(DirectoryToEnter(), ec)) {
        throw InOutError(ec.value(), InOutErrorText(ec.value()));
    }
    return CurrentDirWithSeparator();
}

std::string ProgramDirIgnoringErrors() {
    std::error_code ec;
    EnterDirectory(DirectoryToEnter(), ec);
    return CurrentDirWithSeparator();
}
