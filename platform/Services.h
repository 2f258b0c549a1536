#pragma once

#include <functional>
#include <string>

// System side effects, each behind one wrapper so tests can record them.

// Puts cp1252 text on the clipboard as plain text (CR LF kept).
void CopyToClipboard(const std::string& text);
// The system's default beep.
void Beep();
// Opens a target (a "mailto:" link...) with the desktop's handler; the result is ignored.
void ShellOpen(const std::string& target);
// Opens a local file or folder, named in the file system's encoding, with the desktop's program
// for it; the shell-open hook sees its "file:" URL.
void ShellOpenPath(const std::string& path);

struct ServiceHooks {
    std::function<void(const std::string&)> Clipboard;
    std::function<void()> Beep;
    std::function<void(const std::string&)> ShellOpen;
};
// Empty members fall back to the real service.
void SetServiceHooks(ServiceHooks hooks);

// Blocking wait of the splash animation; tests make it free.
void WaitMilliseconds(int ms);
void SetWaitHook(std::function<void(int)> hook);
