#pragma once

// What a list's check found: one bar per outcome with its count and share (the outcomes named as
// in the list's "Esito" column), the columns the check took, and the checked list to open. It is
// not modal; each control is named for a screen reader and reached from the keyboard.

#include "ListCheck.h"

#include <QDialog>

#include <array>
#include <vector>

class QLabel;
class QPushButton;
class TShareBar;

class TCheckResultForm : public QDialog {
    Q_OBJECT
public:
    TCheckResultForm(QWidget* parent, const TListCheck::Result& result);

    QLabel* SummaryLabel;
    QLabel* WrittenLabel;
    // A spreadsheet's: the sheet checked, and that the workbook's other sheets are not copied.
    QLabel* SheetLabel = nullptr;
    std::array<TShareBar*, OutcomeCount> Bars{};
    std::vector<QLabel*> LegendLabels;
    std::vector<QLabel*> ColumnLabels;
    QPushButton* OpenListButton;
    QPushButton* OpenFolderButton;
    QPushButton* CloseButton;

private:
    void BuildLayout(const TListCheck::Result& result);

    std::filesystem::path m_out;
};
