/*
 * Small widgets that take and give cp1252 text and report events through plain std::function
 * members, which may be left empty. Text is converted at the border to Qt, while TLabel and TMemo
 * also keep the cp1252 original. The free functions at the end run dialogs, place windows and set
 * backgrounds.
 */
#include "Controls.h"

#include "AnsiText.h"
#include "Services.h"

#include <QDialog>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPalette>
#include <QScreen>

#include <algorithm>

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
    // Hooked to textChanged, not textEdited, so OnChange runs for typing and for a SetText that
    // alters the text.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (OnChange) {
            OnChange();
        }
    });
}

std::string TEdit::Text() const {
    return ToAnsi(text());
}

void TEdit::SetText(const std::string& text) {
    // The box keeps no more than maxLength() characters; converting the rest of a huge field
    // would only cost memory, and comparing the kept part raises no change for the same text.
    const QString value =
        FromAnsi(std::string_view(text).substr(0, static_cast<std::size_t>(maxLength())));
    if (value != QLineEdit::text()) {
        setText(value);
    }
}

void TEdit::CopySelection() {
    const QString selection = selectedText();
    if (!selection.isEmpty()) {
        CopyToClipboard(ToAnsi(selection));
    }
}

void TEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    // The base class goes first, so OnDblClick already finds the word selected and can pass it to
    // CopySelection().
    QLineEdit::mouseDoubleClickEvent(event);
    if (OnDblClick) {
        OnDblClick();
    }
}

TMemo::TMemo(QObject* parent) : QObject(parent) {
}

void TMemo::ClearLines() {
    m_text.clear();
}

void TMemo::AddLine(const std::string& line) {
    // Every line gets its own ending, the last one too: "a" and "b" give "a\r\nb\r\n".
    m_text.append(line).append("\r\n");
}

void TMemo::CopyAll() {
    if (!m_text.empty()) {
        CopyToClipboard(m_text);
    }
}

TImage::TImage(QWidget* parent) : QLabel(parent) {
}

void TImage::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // A press that is dragged off the picture before the release is no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        OnClick) {
        OnClick();
    }
}

void SetBackground(QWidget* widget, TColor color) {
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, ToQColor(color));
    widget->setPalette(pal);
    // Without this a child widget lets its parent's background show through and the palette colour
    // is not painted.
    widget->setAutoFillBackground(true);
}

TLabel::TLabel(QWidget* parent, const std::string& caption, int x, int top, const QFont& font,
               TColor color, Anchor anchor)
    : QLabel(parent), m_caption(caption), m_x(x), m_anchor(anchor) {
    setFont(font);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, ToQColor(color));
    setPalette(pal);
    setAlignment((anchor == RightEdge ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
    // A caption can come from data (a user name, a count): shown as written, never as markup.
    setTextFormat(Qt::PlainText);
    setText(FromAnsi(caption));
    // The move has to come before Place(), which reads the top back from y() and corrects only the
    // horizontal position.
    move(x, top);
    Place();
}

void TLabel::SetCaption(const std::string& caption) {
    if (caption == m_caption) {
        return;
    }
    m_caption = caption;
    setText(FromAnsi(caption));
    Place();
    // The pointer clears itself when the control is destroyed, so a label may outlive the control
    // it names.
    if (m_named) {
        m_named->setAccessibleName(NameFromCaption(caption));
    }
}

void TLabel::Names(QWidget* control) {
    setBuddy(control);
    m_named = control;
    control->setAccessibleName(NameFromCaption(m_caption));
}

QString TLabel::NameFromCaption(const std::string& caption) {
    std::string_view name(caption);
    // Strips colons and spaces in any mix from the end: "Nome : " becomes "Nome". A caption of
    // nothing else gives an empty name.
    while (!name.empty() && (name.back() == ':' || name.back() == ' ')) {
        name.remove_suffix(1);
    }
    return FromAnsi(name);
}

void TLabel::SetBox(const QRect& box, Qt::Alignment align) {
    // Turns Place() into a no-op from here on, so later captions leave the box alone.
    m_autoSize = false;
    setAlignment(align | Qt::AlignTop);
    setGeometry(box);
}

void TLabel::Place() {
    if (!m_autoSize) {
        return;
    }
    adjustSize();
    // Measured after adjustSize(), since a right-aligned label depends on the new width: with m_x
    // 200 and a width of 60 the left edge goes to 140.
    move(m_anchor == RightEdge ? m_x - width() : m_x, y());
}

bool RunDialog(QDialog& dialog, const std::function<void()>& runner) {
    // Set beforehand so that a runner that returns without closing the dialog reads as cancelled.
    dialog.setResult(QDialog::Rejected);
    if (runner) {
        runner();
    } else {
        dialog.exec();
    }
    return dialog.result() == QDialog::Accepted;
}

void CentreOnScreen(QWidget* window) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        const QSize outer = window->frameGeometry().size();
        // On a 1920-pixel screen a 400-pixel window starts 760 in. A window larger than the screen
        // would get a negative offset; the zero keeps its top left visible.
        window->move(area.x() + std::max(0, (area.width() - outer.width()) / 2),
                     area.y() + std::max(0, (area.height() - outer.height()) / 2));
    }
}
