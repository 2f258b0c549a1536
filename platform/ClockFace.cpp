/*
 * Keeps a text and two colours and paints them: each setter stores its values and asks for a
 * repaint, and painting asks Hour() whether to draw a clock face or the text itself.
 */
#include "ClockFace.h"

#include "AnsiText.h"

#include <QPainter>
#include <QtMath>

#include <algorithm>

TClockFace::TClockFace(QWidget* parent) : QWidget(parent) {
}

void TClockFace::SetText(const std::string& text) {
    m_text = text;
    update();
}

void TClockFace::SetColor(TColor fontColor, TColor background) {
    m_fontColor = fontColor;
    m_background = background;
    update();
}

int TClockFace::Hour() const {
    if (m_text.size() != 1) {
        return 0;
    }
    // Plain char may be signed; without the cast codes above 127 could turn negative and miss the
    // range.
    const int code = static_cast<unsigned char>(m_text[0]);
    // Code 183 gives 1 and 194 gives 12; 185, for example, gives 185 - 183 + 1 = 3.
    return code >= FirstClockCode && code < FirstClockCode + 12 ? code - FirstClockCode + 1 : 0;
}

void TClockFace::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ToQColor(m_background));
    const QColor ink = ToQColor(m_fontColor);
    const int hour = Hour();
    if (hour == 0) {
        p.setPen(ink);
        p.drawText(rect(), Qt::AlignCenter, FromAnsi(m_text));
        return;
    }
    p.setRenderHint(QPainter::Antialiasing);
    const int d = std::min(width(), height()) - 6;
    const QPointF c(width() / 2.0, height() / 2.0);
    const double r = d / 2.0;
    p.setPen(QPen(ink, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r, r);
    for (int h = 0; h < 12; h += 3) {
        // Clockwise from twelve with y growing downwards: h = 3 is 90 degrees, so (sin, -cos) is
        // (1, 0), the right-hand tick.
        const double a = qDegreesToRadians(h * 30.0);
        p.drawLine(c + QPointF(std::sin(a), -std::cos(a)) * (r - 2.5),
                   c + QPointF(std::sin(a), -std::cos(a)) * r);
    }
    const double a = qDegreesToRadians(hour * 30.0);
    p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, c + QPointF(std::sin(a), -std::cos(a)) * (r * 0.55));
    p.setPen(QPen(ink, 1.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, c + QPointF(0, -(r * 0.85)));
}
