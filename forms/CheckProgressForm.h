#pragma once

// The window that follows a list's check: a bar of the part read, the rows done, the time left,
// and "Annulla", which stops the check at once (so do Escape and the window's close button).
// It is not modal: the main window goes on answering meanwhile.

#include "ListCheck.h"

#include <QDialog>

#include <filesystem>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

class TCheckProgressForm : public QDialog {
    Q_OBJECT
public:
    TCheckProgressForm(QWidget* parent, const std::filesystem::path& list);

    void ShowProgress(const TListCheck::Progress& progress);

    QLabel* ListLabel;
    QProgressBar* ProgressBar1;
    QLabel* RowsLabel;
    QLabel* TimeLabel;
    QPushButton* CancelButton;

    // The user asked to stop.
    std::function<void()> OnCancel;

    // The bar's range: a thousandth of the list a step, so that it moves smoothly.
    static constexpr int Steps = 1000;

public Q_SLOTS:
    void reject() override;

private:
    void BuildLayout(const std::filesystem::path& list);
};
