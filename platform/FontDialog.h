#pragma once

#include "Colors.h"
#include "Font.h"

#include <QDialog>
#include <QObject>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

// The font dialog's window for one showing: face, size in points, the four styles, a colour,
// a sample, and OK, Cancel and Apply.
class TFontDialogWindow : public QDialog {
    Q_OBJECT
public:
    TFontDialogWindow(QWidget* parent, const TFont& start, int minSize, int maxSize);

    // The font as chosen now. What the user has not touched keeps the starting font's exact
    // value (a pixel height that is no whole number of points, a face that is not installed,
    // a system colour), so OK without changes hands back the starting font.
    TFont ChosenFont() const;

    QComboBox* FaceBox;
    QSpinBox* SizeBox;
    QCheckBox* BoldBox;
    QCheckBox* ItalicBox;
    QCheckBox* UnderlineBox;
    QCheckBox* StrikeOutBox;
    QComboBox* ColorBox;
    QLabel* Sample;
    QPushButton* OkButton;
    QPushButton* CancelButton;
    QPushButton* ApplyButton;

    // Apply pressed; the window stays open.
    std::function<void()> OnApply;

    // The colours offered, in their order: (caption, colour).
    struct NamedColor {
        const char* Caption;
        TColor Color;
    };
    static const std::vector<NamedColor>& NamedColors();

private:
    void UpdateSample();

    TFont m_start;
    QString m_startFace;
    int m_startColorIndex = 0;
    bool m_sizeTouched = false;
};

// The common font dialog: starts from Font(), returns whether the user pressed OK and leaves
// the chosen font in Font(); each Apply updates Font() and raises OnApply.
class TFontDialog : public QObject {
    Q_OBJECT
public:
    explicit TFontDialog(QWidget* owner);

    TFont& Font() { return m_font; }
    const TFont& Font() const { return m_font; }

    // Only sizes in this range (points) can be chosen.
    int MinFontSize = 0;
    int MaxFontSize = 10;

    bool Execute();

    // Apply: (the dialog's window).
    std::function<void(QWidget*)> OnApply;

    // Replaces the modal loop when set: it gets the window filled with Font() and presses its
    // buttons. A window that was not closed with OK counts as cancelled.
    std::function<void(TFontDialogWindow&)> Runner;

private:
    QWidget* m_owner;
    TFont m_font;
};
