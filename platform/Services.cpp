/*
 * Sends each system side effect to a hook if one is set, and to Qt otherwise. The hooks are shared
 * by the whole process and looked up at each call, so a change takes effect from the next call on.
 */
#include "Services.h"

#include "AnsiText.h"
#include "PathText.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QThread>
#include <QUrl>

namespace {
ServiceHooks& Hooks() {
    static ServiceHooks hooks;
    return hooks;
}
std::function<void(int)>& WaitHook() {
    static std::function<void(int)> hook;
    return hook;
}
} // namespace

void SetServiceHooks(ServiceHooks hooks) {
    // Replaces the whole set: a member left empty loses its earlier hook.
    Hooks() = std::move(hooks);
}

void CopyToClipboard(const std::string& text) {
    if (Hooks().Clipboard) {
        Hooks().Clipboard(text);
        return;
    }
    QGuiApplication::clipboard()->setText(FromAnsi(text));
}

void Beep() {
    if (Hooks().Beep) {
        Hooks().Beep();
        return;
    }
    QApplication::beep();
}

void ShellOpen(const std::string& target) {
    if (Hooks().ShellOpen) {
        Hooks().ShellOpen(target);
        return;
    }
    QDesktopServices::openUrl(QUrl(FromAnsi(target), QUrl::TolerantMode));
}

void ShellOpenPath(const std::string& path) {
    // Built as a local file URL so that characters such as "#" or "%" in a name are not read as
    // URL syntax.
    const QUrl url = QUrl::fromLocalFile(FromPathText(path));
    if (Hooks().ShellOpen) {
        Hooks().ShellOpen(url.toEncoded().toStdString());
        return;
    }
    QDesktopServices::openUrl(url);
}

void SetWaitHook(std::function<void(int)> hook) {
    WaitHook() = std::move(hook);
}

void WaitMilliseconds(int ms) {
    if (WaitHook()) {
        WaitHook()(ms);
        return;
    }
    QThread::msleep(static_cast<unsigned long>(ms));
}
