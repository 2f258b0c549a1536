#include "RegisteredUser.h"

#include "AnsiText.h"

#include <windows.h>

#include <algorithm>
#include <string>

namespace {
// A string value as the registry classes read it: text (plain or expandable, not expanded) is
// the value, a missing value is empty, anything else is a type error. Read as UTF-16, so that
// the name is the same whatever the system's code page.
RegisteredName ReadText(HKEY key, const char* valueName) {
    RegisteredName result;
    result.ValueName = valueName;
    const std::wstring wideName(valueName, valueName + std::char_traits<char>::length(valueName));
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExW(key, wideName.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) {
        return result;
    }
    if (type != REG_SZ && type != REG_EXPAND_SZ) {
        result.DataType = RegisteredName::Kind::OtherType;
        return result;
    }
    std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
    if (RegQueryValueExW(key, wideName.c_str(), nullptr, &type,
                         reinterpret_cast<BYTE*>(text.data()), &size) != ERROR_SUCCESS) {
        return result;
    }
    // The stored text ends at its first NUL, whether or not it was stored with one.
    text.resize(std::min<std::size_t>(size / sizeof(wchar_t), text.size()));
    text.resize(text.find(L'\0') == std::wstring::npos ? text.size() : text.find(L'\0'));
    result.DataType = RegisteredName::Kind::Text;
    result.Text = ToAnsi(QString::fromWCharArray(text.data(), static_cast<qsizetype>(text.size())));
    return result;
}

DWORD PlatformId() {
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof(info);
    // Deprecated for newer programs, yet the one way to tell the 95 family from NT.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    const BOOL known = GetVersionExW(&info);
#pragma GCC diagnostic pop
    return known ? info.dwPlatformId : VER_PLATFORM_WIN32_NT;
}

// Windows 95 family and Win32s: the setup program's user, under a key that is created when
// missing.
RegisteredName ReadSetupUser() {
    RegisteredName none;
    none.ValueName = "DefName";
    HKEY setup = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, L"SOFTWARE\\MICROSOFT\\MS SETUP (ACME)\\", 0, nullptr,
                        REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &setup,
                        nullptr) != ERROR_SUCCESS) {
        return none;
    }
    HKEY userInfo = nullptr;
    if (RegOpenKeyExW(setup, L"USER INFO", 0, KEY_READ, &userInfo) != ERROR_SUCCESS) {
        RegCloseKey(setup);
        return none;
    }
    RegisteredName name = ReadText(userInfo, "DefName");
    RegCloseKey(userInfo);
    RegCloseKey(setup);
    return name;
}
} // namespace

RegisteredName ReadRegisteredName() {
    if (PlatformId() <= VER_PLATFORM_WIN32_WINDOWS) {
        return ReadSetupUser();
    }
    // NT family: full access when the account has it, else read-only.
    HKEY current = nullptr;
    const wchar_t* path = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_ALL_ACCESS, &current) != ERROR_SUCCESS &&
        RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &current) != ERROR_SUCCESS) {
        RegisteredName none;
        none.ValueName = "RegisteredOwner";
        return none;
    }
    RegisteredName name = ReadText(current, "RegisteredOwner");
    RegCloseKey(current);
    return name;
}
