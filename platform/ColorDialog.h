#pragma once

#include "Colors.h"

#include <QDialog>
#include <QObject>

#include <functional>
#include <vector>

class QFrame;
class QPushButton;
class QToolButton;

// The colour dialog's window for one showing: the grid of 48 basic colours, the colour
// chosen so far, OK and Cancel.
class TColorDialogWindow : public QDialog {
    Q_OBJECT
public:
    TColorDialogWindow(QWidget* parent, TColor start);

    // The starting colour until a swatch is clicked.
    TColor CurrentColor() const { return m_current; }

    // The basic colours, row by row (8 to a row).
    static const std::vector<TColor>& BasicColors();

    std::vector<QToolButton*> Swatches;
    QFrame* Current;
    QPushButton* OkButton;
    QPushButton* CancelButton;

private:
    void Choose(int index);

    TColor m_current;
};

// The common colour dialog: starts from Color, returns whether the user pressed OK and leaves
// the chosen colour (RGB) in Color.
class TColorDialog : public QObject {
    Q_OBJECT
public:
    explicit TColorDialog(QWidget* owner);

    TColor Color = clBlack;

    bool Execute();

    // Replaces the modal loop when set: it gets the window and presses its buttons. A window
    // that was not closed with OK counts as cancelled.
    std::function<void(TColorDialogWindow&)> Runner;

private:
    QWidget* m_owner;
};
