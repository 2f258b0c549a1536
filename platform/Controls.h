#pragma once

#include "Colors.h"

#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <string>

// A single-line edit box whose texts are cp1252; setting the text it already holds raises no
// change event.
class TEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TEdit(QWidget* parent = nullptr);
    std::string Text() const;
    void SetText(const std::string& text);
    // Copies the current selection to the clipboard; an empty selection copies nothing.
    void CopySelection();

    std::function<void()> OnChange;
    // After the box's own handling (which selects the word under the pointer).
    std::function<void()> OnDblClick;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// A memo that is never shown, used to stage clipboard text; its lines end in CR LF. It holds
// the text only, no widget, so nothing offers it to a screen reader or to the keyboard.
class TMemo : public QObject {
    Q_OBJECT
public:
    explicit TMemo(QObject* parent = nullptr);
    void ClearLines();
    void AddLine(const std::string& line);
    const std::string& Text() const { return m_text; }
    // Copies the whole text.
    void CopyAll();

private:
    std::string m_text;
};

// A label whose caption is cp1252 plain text; it sizes itself to the caption. A left-aligned label
// keeps its left edge at x, a right-aligned one its right edge.
class TLabel : public QLabel {
    Q_OBJECT
public:
    enum Anchor { LeftEdge, RightEdge };
    TLabel(QWidget* parent, const std::string& caption, int x, int top, const QFont& font,
           TColor color, Anchor anchor = LeftEdge);
    const std::string& Caption() const { return m_caption; }
    void SetCaption(const std::string& caption);
    // Fixes the label's box: the caption is then aligned inside it and never resizes it.
    void SetBox(const QRect& box, Qt::Alignment align);
    // Makes the label the one that names a control: a screen reader reads the caption, without
    // the colon that ends it on screen, as the control's name, also after the caption changes.
    void Names(QWidget* control);

private:
    // A caption as a name: without the colon that ends it.
    static QString NameFromCaption(const std::string& caption);
    void Place();

    bool m_autoSize = true;
    std::string m_caption;
    QPointer<QWidget> m_named;
    int m_x;
    Anchor m_anchor;
};

// A picture that reports clicks.
class TImage : public QLabel {
    Q_OBJECT
public:
    explicit TImage(QWidget* parent = nullptr);
    std::function<void()> OnClick;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class QDialog;
// Shows a dialog modally, or hands it to a test's runner instead; true when it ended with OK.
// A dialog that never ends with OK counts as cancelled.
bool RunDialog(QDialog& dialog, const std::function<void()>& runner);

// Sets a widget's background to a colour.
void SetBackground(QWidget* widget, TColor color);

// Moves a window, frame and all once it has one, to the centre of the primary screen (its whole
// area, as the splash and About windows have always stood), its top left never off the screen;
// without a screen it stays where it is.
void CentreOnScreen(QWidget* window);
