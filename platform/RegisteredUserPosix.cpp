/*
 * Finds the process's real user in the password database and returns the full name; a failed
 * lookup leaves the kind Missing.
 */
#include "RegisteredUser.h"

#include "AnsiText.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

// The account's full name: the password database's comment field up to its first comma.
RegisteredName ReadRegisteredName() {
    RegisteredName result;
    result.ValueName = "RegisteredOwner";
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it knows no limit, hence the fallback.
    std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_gecos) {
        return result;
    }
    std::string gecos(found->pw_gecos);
    // Without a comma, find gives npos and min keeps everything; "Guest User,Room 5" is cut at 10.
    gecos.resize(std::min(gecos.find(','), gecos.size()));
    result.DataType = RegisteredName::Kind::Text;
    result.Text =
        ToAnsi(QString::fromLocal8Bit(gecos.data(), static_cast<qsizetype>(gecos.size())));
    return result;
}
