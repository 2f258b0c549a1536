#pragma once

// While it lives, the calling thread opens files as the user "nobody": its file-system user and
// group become nobody's, and with them it loses root's right to ignore permission bits. Only
// file access of this thread changes, so a GUI test can start and close the real window on a
// read-only file or directory without forking (a forked child of a Qt program must not touch
// Qt). Run without root, permission bits apply anyway and nothing is changed.
class AsUnprivilegedFileUser {
public:
    AsUnprivilegedFileUser();
    ~AsUnprivilegedFileUser();
    AsUnprivilegedFileUser(const AsUnprivilegedFileUser&) = delete;
    AsUnprivilegedFileUser& operator=(const AsUnprivilegedFileUser&) = delete;

    // Whether permission bits now refuse this thread as they refuse an ordinary user.
    bool Refused() const { return m_ok; }

private:
    bool m_switched = false;
    bool m_ok = false;
};
