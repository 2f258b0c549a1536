#include "SystemInfo.h"

#include "platform/AnsiText.h"
#include "program/Error.h"

#ifdef _WIN32
#include <windows.h>

#include <algorithm>
#include <cstring>
#else
#include <pwd.h>
#include <unistd.h>

#include <vector>
#endif

namespace {
TSystemInfo::NameReader& Reader() {
    static TSystemInfo::NameReader reader;
    return reader;
}

#ifdef _WIN32
// A string value as the registry classes read it: text (plain or expandable, not expanded) is
// the value, a missing value is empty, anything else is a type error.
RegisteredName ReadText(HKEY key, const char* valueName) {
    RegisteredName result;
    result.ValueName = valueName;
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExA(key, valueName, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) {
        return result;
    }
    if (type != REG_SZ && type != REG_EXPAND_SZ) {
        result.DataType = RegisteredName::Kind::OtherType;
        return result;
    }
    std::string text(size + 1, '\0');
    if (RegQueryValueExA(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(text.data()),
                         &size) != ERROR_SUCCESS) {
        return result;
    }
    text.resize(std::min<std::size_t>(size, text.size()));
    // The stored text ends at its first NUL.
    text.resize(std::strlen(text.c_str()));
    result.DataType = RegisteredName::Kind::Text;
    result.Text = std::move(text);
    return result;
}

DWORD PlatformId() {
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof(info);
    // Deprecated for newer programs, yet the one way to tell the 95 family from NT.
#if defined(_MSC_VER)
#pragma warning(suppress : 4996)
    const BOOL known = GetVersionExA(&info);
#else
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    const BOOL known = GetVersionExA(&info);
#pragma GCC diagnostic pop
#endif
    return known ? info.dwPlatformId : VER_PLATFORM_WIN32_NT;
}

RegisteredName ReadRegistry() {
    if (PlatformId() <= VER_PLATFORM_WIN32_WINDOWS) {
        // Windows 95 family and Win32s: the setup program's user, under a key that is created
        // when missing.
        HKEY setup = nullptr;
        RegisteredName none;
        none.ValueName = "DefName";
        if (RegCreateKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\MICROSOFT\\MS SETUP (ACME)\\", 0, nullptr,
                            REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &setup,
                            nullptr) != ERROR_SUCCESS) {
            return none;
        }
        HKEY userInfo = nullptr;
        if (RegOpenKeyExA(setup, "USER INFO", 0, KEY_READ, &userInfo) != ERROR_SUCCESS) {
            RegCloseKey(setup);
            return none;
        }
        RegisteredName name = ReadText(userInfo, "DefName");
        RegCloseKey(userInfo);
        RegCloseKey(setup);
        return name;
    }
    // NT family: full access when the account has it, else read-only.
    HKEY current = nullptr;
    const char* path = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_ALL_ACCESS, &current) != ERROR_SUCCESS &&
        RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &current) != ERROR_SUCCESS) {
        RegisteredName none;
        none.ValueName = "RegisteredOwner";
        return none;
    }
    RegisteredName name = ReadText(current, "RegisteredOwner");
    RegCloseKey(current);
    return name;
}
#else
// The account's full name: the password database's comment field up to its first comma.
RegisteredName ReadAccountName() {
    RegisteredName result;
    result.ValueName = "RegisteredOwner";
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_gecos) {
        return result;
    }
    std::string gecos(found->pw_gecos);
    gecos.resize(std::min(gecos.find(','), gecos.size()));
    result.DataType = RegisteredName::Kind::Text;
    result.Text =
        ToAnsi(QString::fromLocal8Bit(gecos.data(), static_cast<qsizetype>(gecos.size())));
    return result;
}
#endif
} // namespace

void TSystemInfo::SetNameReader(NameReader reader) {
    Reader() = std::move(reader);
}

RegisteredName TSystemInfo::ReadSystemName() {
#ifdef _WIN32
    return ReadRegistry();
#else
    return ReadAccountName();
#endif
}

TSystemInfo::TSystemInfo(QObject* owner) : QObject(owner) {
    const RegisteredName name = Reader() ? Reader()() : ReadSystemName();
    switch (name.DataType) {
    case RegisteredName::Kind::Text:
        m_regUserName = name.Text;
        break;
    case RegisteredName::Kind::OtherType:
        throw ZiploError(FormatMessage("Invalid data type for '%s'", name.ValueName));
    case RegisteredName::Kind::Missing:
        break;
    }
}
