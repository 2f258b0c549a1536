#pragma once

#include <functional>
#include <string>

// What a child process ran by RunUnprivileged reported.
struct ChildOutcome {
    int exitCode = -1;   // 0 done, 1 ZiploError, 2 other exception, 3 could not drop privileges
    std::string message; // the exception's text
};

// Runs `action` in a forked child. Started as root, the child first becomes the user "nobody",
// since root ignores permission bits and a read-only file would not refuse it.
ChildOutcome RunUnprivileged(const std::function<void()>& action);

// The user and group the child runs as when started as root.
unsigned UnprivilegedUid();
unsigned UnprivilegedGid();
