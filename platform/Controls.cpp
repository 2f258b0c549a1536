#include "Controls.h"

#include "AnsiText.h"
#include "Services.h"

#include <QMouseEvent>
#include <QPalette>

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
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
    const QString value = FromAnsi(text);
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
    QLineEdit::mouseDoubleClickEvent(event);
    if (OnDblClick) {
        OnDblClick();
    }
}

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent) {
}

void TMemo::ClearLines() {
    m_text.clear();
    setPlainText(QString());
}

void TMemo::AddLine(const std::string& line) {
    m_text.append(line).append("\r\n");
    setPlainText(FromAnsi(m_text));
}

void TMemo::CopyAll() {
    selectAll();
    if (!m_text.empty()) {
        CopyToClipboard(m_text);
    }
}

TImage::TImage(QWidget* parent) : QLabel(parent) {
}

void TImage::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        OnClick) {
        OnClick();
    }
}

void SetBackground(QWidget* widget, TColor color) {
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, ToQColor(color));
    widget->setPalette(pal);
    widget->setAutoFillBackground(true);
}

QLabel* MakeLabel(QWidget* parent, const std::string& caption, int left, int top, const QFont& font,
                  TColor color, Qt::Alignment align) {
    auto* label = new QLabel(FromAnsi(caption), parent);
    label->setFont(font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, ToQColor(color));
    label->setPalette(pal);
    label->setAlignment(align | Qt::AlignTop);
    label->adjustSize();
    label->move(left, top);
    return label;
}
