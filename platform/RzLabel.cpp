/*
 * Paints a word-wrapped caption with an optional relief. The setters store a value and schedule a
 * repaint, and paintEvent draws everything again from the stored fields.
 */
#include "RzLabel.h"

#include "AnsiText.h"

#include <QPainter>

TRzLabel::TRzLabel(QWidget* parent) : QWidget(parent) {
}

void TRzLabel::SetCaption(const std::string& caption) {
    m_caption = caption;
    // Drawn by hand, so a screen reader knows the caption only from its name.
    setAccessibleName(FromAnsi(caption));
    update();
}

void TRzLabel::SetTextStyle(TTextStyle style) {
    if (style == m_style) {
        return;
    }
    m_style = style;
    // Comes after the early return, so setting the same style again does not count.
    ++m_styleRepaints;
    update();
}

void TRzLabel::SetFontColor(TColor color) {
    m_fontColor = color;
    update();
}

void TRzLabel::SetColor(TColor color) {
    m_color = color;
    update();
}

void TRzLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ToQColor(m_color));
    p.setFont(font());
    const QString text = FromAnsi(m_caption);
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    if (m_style != TTextStyle::tsNone) {
        const bool raised = m_style == TTextStyle::tsRaised;
        // Raised puts the shadow below right and the highlight above left; recessed swaps them.
        // Both passes precede the caption, which must lie on top.
        p.setPen(ToQColor(raised ? clBtnShadow : clBtnHighlight));
        p.drawText(rect().translated(1, 1), flags, text);
        p.setPen(ToQColor(raised ? clBtnHighlight : clBtnShadow));
        p.drawText(rect().translated(-1, -1), flags, text);
    }
    p.setPen(ToQColor(isEnabled() ? m_fontColor : clGrayText));
    p.drawText(rect(), flags, text);
}
