/*
 * Runs an action in a forked child without root's rights and brings its outcome back. The
 * exception's text travels through a pipe and its kind through the exit code. The child leaves by
 * _exit, so it never returns into the parent's test run.
 */
#include "Unprivileged.h"

#include "program/Error.h"

#include <exception>

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// A write may take only part of the text, so it goes on from there, and gives up on an error.
void Report(int fd, const std::string& text) {
    const char* at = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t put = ::write(fd, at, left);
        if (put <= 0) {
            return;
        }
        at += put;
        left -= static_cast<std::size_t>(put);
    }
}

bool DropPrivileges() {
    if (::geteuid() != 0) {
        return true;
    }
    // The groups go first: once the user is changed, the right to change them is gone.
    return ::setgroups(0, nullptr) == 0 && ::setgid(UnprivilegedGid()) == 0 &&
           ::setuid(UnprivilegedUid()) == 0 && ::geteuid() != 0;
}
} // namespace

unsigned UnprivilegedUid() {
    const passwd* user = ::getpwnam("nobody");
    return user != nullptr ? user->pw_uid : 65534;
}

unsigned UnprivilegedGid() {
    const passwd* user = ::getpwnam("nobody");
    return user != nullptr ? user->pw_gid : 65534;
}

ChildOutcome RunUnprivileged(const std::function<void()>& action) {
    int channel[2];
    if (::pipe(channel) != 0) {
        return {};
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(channel[0]);
        int code = 0;
        if (!DropPrivileges()) {
            Report(channel[1], "cannot become an unprivileged user");
            code = 3;
        } else {
            try {
                action();
            } catch (const ZiploError& e) {
                Report(channel[1], e.what());
                code = 1;
            } catch (const std::exception& e) {
                Report(channel[1], e.what());
                code = 2;
            }
        }
        ::_exit(code);
    }
    ::close(channel[1]);
    ChildOutcome outcome;
    char buffer[512];
    ssize_t got;
    // Read to the end before waiting, or a child with a long message would block on a full pipe.
    while ((got = ::read(channel[0], buffer, sizeof buffer)) > 0) {
        outcome.message.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(channel[0]);
    int status = 0;
    // A child killed by a signal leaves exitCode at -1.
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
        outcome.exitCode = WEXITSTATUS(status);
    }
    return outcome;
}
