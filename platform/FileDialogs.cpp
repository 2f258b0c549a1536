/*
 * Asks for a file name through the hook if one is set, otherwise through Qt's chooser, converting
 * paths on the way in and out. Both ways return an empty string for no choice.
 */
#include "FileDialogs.h"

#include "PathText.h"

#include <QFileDialog>

namespace {
// Returned by reference, so SetFileDialogHooks replaces the very object the choosers read.
FileDialogHooks& Hooks() {
    static FileDialogHooks hooks;
    return hooks;
}

std::string Encoded(const QString& path) {
    // Qt reports a cancelled chooser as an empty path; this passes it on as empty without
    // conversion.
    return path.isEmpty() ? std::string() : ToPathText(path);
}
} // namespace

void SetFileDialogHooks(FileDialogHooks hooks) {
    Hooks() = std::move(hooks);
}

std::string ChooseFileToOpen(QWidget* parent, const QString& caption, const std::string& start,
                             const QString& filter) {
    if (Hooks().Open) {
        return Hooks().Open();
    }
    return Encoded(QFileDialog::getOpenFileName(parent, caption, FromPathText(start), filter));
}

std::string ChooseFileToSave(QWidget* parent, const QString& caption, const std::string& suggested,
                             const QString& filter) {
    if (Hooks().Save) {
        return Hooks().Save(suggested);
    }
    const QString start = FromPathText(suggested);
    return Encoded(QFileDialog::getSaveFileName(parent, caption, start, filter));
}
