#include "FileDialogs.h"

#include <QFile>
#include <QFileDialog>

namespace {
FileDialogHooks& Hooks() {
    static FileDialogHooks hooks;
    return hooks;
}

std::string Encoded(const QString& path) {
    return path.isEmpty() ? std::string() : QFile::encodeName(path).toStdString();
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
    return Encoded(QFileDialog::getOpenFileName(
        parent, caption, QFile::decodeName(QByteArray::fromStdString(start)), filter));
}

std::string ChooseFileToSave(QWidget* parent, const QString& caption, const std::string& suggested,
                             const QString& filter) {
    if (Hooks().Save) {
        return Hooks().Save(suggested);
    }
    const QString start = QFile::decodeName(QByteArray::fromStdString(suggested));
    return Encoded(QFileDialog::getSaveFileName(parent, caption, start, filter));
}
