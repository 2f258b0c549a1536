#include "Locations.h"

#include "ProgramDir.h"

#include "files/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <cwchar>
#else
#include <pwd.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {
constexpr std::string_view SettingsFileName = "ZIPLO.INI";

std::string WithSeparator(std::string dir) {
    if (dir.empty() || dir.back() != PathSeparator) {
        dir += PathSeparator;
    }
    return dir;
}

std::string Environment(const char* name) {
#ifdef _WIN32
    const wchar_t* value = ::_wgetenv(WideFromUtf8(name).c_str());
    return value != nullptr ? Utf8FromWide(value) : std::string();
#else
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
#endif
}

#ifdef _WIN32
// Windows keeps a user's settings and files of every program under the roaming application
// data, %APPDATA%: ZIPLO.INI and the user's own tables both lie in %APPDATA%\ziplo.
std::string BaseDir(const char*, const fs::path&) {
    std::string dir = Environment("APPDATA");
    if (dir.empty() || !PathFromText(dir).is_absolute()) {
        dir = PathText(PathFromText(Environment("USERPROFILE")) / "AppData" / "Roaming");
    }
    return dir;
}
#else
std::string HomeDir() {
    std::string home = Environment("HOME");
    if (home.empty()) {
        if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_dir) {
            home = user->pw_dir;
        }
    }
    return home;
}

// An XDG base directory: the variable when it holds an absolute path (a relative one is to be
// ignored), else the default under the home directory.
std::string BaseDir(const char* variable, const fs::path& underHome) {
    std::string dir = Environment(variable);
    if (dir.empty() || !fs::path(dir).is_absolute()) {
        dir = (fs::path(HomeDir()) / underHome).string();
    }
    return dir;
}
#endif

// The settings file once the program's directory has been found (and made current).
std::string SettingsFileFor(const std::string& programDir, SettingsAccess access) {
    if (!IsInstalledCopy()) {
        return programDir + std::string(SettingsFileName);
    }
    const std::string dir = UserConfigDir();
    if (access == SettingsAccess::Write) {
        CreateUserDirectory(dir);
    }
    return dir + std::string(SettingsFileName);
}
} // namespace

void CreateUserDirectory(const std::string& path) {
    fs::path dir = PathFromText(path);
    if (!dir.has_filename()) {
        dir = dir.parent_path(); // a trailing separator
    }
    std::vector<fs::path> missing;
    std::error_code ec;
    for (fs::path at = dir; !at.empty() && !fs::exists(at, ec); at = at.parent_path()) {
        missing.push_back(at);
        if (at == at.parent_path()) {
            break;
        }
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (fs::create_directory(*it, ec)) {
            fs::permissions(*it, fs::perms::owner_all, fs::perm_options::replace, ec);
        }
    }
}

bool IsInstalledCopy() {
    // Decided once for each program path: tests move the program path between copies. Without
    // a program path there is no program directory, and a copy is portable, so the initial
    // answer already holds for the initial empty path.
    static std::string decidedFor;
    static bool installed = false;
    if (decidedFor != ProgramPath()) {
        decidedFor = ProgramPath();
        std::error_code ec;
        installed = !decidedFor.empty() &&
                    fs::is_regular_file(PathFromText(ProgramDirectory()) / InstalledMarkerName, ec);
    }
    return installed;
}

std::string UserConfigDir() {
    return WithSeparator(
        PathText(PathFromText(BaseDir("XDG_CONFIG_HOME", fs::path(".config"))) / "ziplo"));
}

std::string UserDataDir() {
    return WithSeparator(
        PathText(PathFromText(BaseDir("XDG_DATA_HOME", fs::path(".local") / "share")) / "ziplo"));
}

std::string SettingsFilePath(SettingsAccess access) {
    // The program's directory is made current (and its failure reported) for either copy.
    return SettingsFileFor(GetProgramDir(), access);
}

std::string SettingsFilePathIgnoringErrors(SettingsAccess access) {
    return SettingsFileFor(ProgramDirIgnoringErrors(), access);
}

std::string UserTablesDir() {
    if (IsInstalledCopy()) {
        return UserDataDir();
    }
    return ProgramDirectory();
}

std::optional<std::string> UserTablePath(std::string_view fileName) {
    if (!IsInstalledCopy()) {
        return std::nullopt;
    }
    std::string path = UserDataDir() + std::string(fileName);
    std::error_code ec;
    const fs::path found = PathFromText(path);
    if (!fs::exists(found, ec) || fs::is_directory(found, ec)) {
        return std::nullopt;
    }
    return path;
}

std::string TablePathFor(std::string_view fileName, const std::string& bundledDir) {
    return UserTablePath(fileName).value_or(bundledDir + std::string(fileName));
}
