#pragma once

// The desktop's file choosers, each behind a seam so that tests never wait on one. Paths are text
// as the rest of the program holds them (PathText.h).

#include <QString>

#include <functional>
#include <string>

class QWidget;

// Asks for a file to open, starting in the folder start; empty when the user cancels. filter:
// Qt's name filters, one per ";;" ("Elenchi CSV (*.csv);;Tutti i file (*)").
std::string ChooseFileToOpen(QWidget* parent, const QString& caption, const std::string& start,
                             const QString& filter);
// Asks where to save a file, starting from suggested; empty when the user cancels.
std::string ChooseFileToSave(QWidget* parent, const QString& caption, const std::string& suggested,
                             const QString& filter);

// Tests answer in the user's place; an empty member falls back to the real chooser.
struct FileDialogHooks {
    std::function<std::string()> Open;
    std::function<std::string(const std::string& suggested)> Save;
};
void SetFileDialogHooks(FileDialogHooks hooks);
