#include "FileIdentity.h"

#include "Unprivileged.h"

#include <sys/fsuid.h>
#include <unistd.h>

AsUnprivilegedFileUser::AsUnprivilegedFileUser() {
    if (::geteuid() != 0) {
        m_ok = true;
        return;
    }
    // setfsuid reports the previous id; asking again with an invalid id tells what is in force.
    ::setfsgid(UnprivilegedGid());
    ::setfsuid(UnprivilegedUid());
    m_switched = true;
    m_ok = static_cast<unsigned>(::setfsuid(static_cast<uid_t>(-1))) == UnprivilegedUid() &&
           static_cast<unsigned>(::setfsgid(static_cast<gid_t>(-1))) == UnprivilegedGid();
}

AsUnprivilegedFileUser::~AsUnprivilegedFileUser() {
    if (m_switched) {
        // Back to root: the kernel gives the file capabilities back with the id.
        ::setfsuid(0);
        ::setfsgid(0);
    }
}
