/*
 * Draws a caption, a bar as long as its share of a track, and figures, side by side. The setters
 * store values and schedule a repaint; paintEvent takes the geometry from TrackRect and BarRect.
 * SetColumns also notifies the layout, since the size hints depend on the column widths.
 */
#include "ShareBar.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
constexpr int Gap = 8;
constexpr int BarHeight = 16;
constexpr int TrackMinimum = 160;
constexpr int MinimumBar = 3;

// A bar is read as a label: its name says what it shows.
QAccessibleInterface* Factory(const QString& className, QObject* object) {
    // The widget check must come before the static_cast, which tests nothing itself.
    if (className == QLatin1String("TShareBar") && object && object->isWidgetType()) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::StaticText);
    }
    return nullptr;
}

void InstallAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(&Factory);
        return true;
    }();
    (void)installed;
}
} // namespace

TShareBar::TShareBar(QWidget* parent) : QWidget(parent) {
    InstallAccessibility();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TShareBar::SetCaption(const QString& caption) {
    m_caption = caption;
    update();
}

void TShareBar::SetFigures(const QString& figures) {
    m_figures = figures;
    update();
}

void TShareBar::SetShare(double share) {
    // NaN is caught first: clamp would let it through, and BarRect could not round it.
    m_share = std::isnan(share) ? 0 : std::clamp(share, 0.0, 1.0);
    update();
}

void TShareBar::SetLook(const QColor& color, Qt::BrushStyle pattern) {
    m_color = color;
    m_pattern = pattern;
    update();
}

void TShareBar::SetColumns(int captionWidth, int figuresWidth) {
    m_captionWidth = captionWidth;
    m_figuresWidth = figuresWidth;
    updateGeometry();
    update();
}

QRect TShareBar::TrackRect() const {
    const int left = m_captionWidth + Gap;
    // At width 500 with columns of 100 and 60, the track starts at 108 and is 500 - 108 - 8 - 60 =
    // 324 wide. A widget too narrow gives 0.
    const int width = std::max(0, this->width() - left - Gap - m_figuresWidth);
    return {left, (height() - BarHeight) / 2, width, BarHeight};
}

QRect TShareBar::BarRect() const {
    QRect bar = TrackRect();
    // On a track of 324, a share of 0.25 gives 81; 0.002 rounds to 1 and is raised to 3, though
    // not beyond the track.
    int width = static_cast<int>(std::lround(bar.width() * m_share));
    // Any share at all shows: a sliver tells a few from none.
    if (m_share > 0 && width < MinimumBar) {
        width = std::min(MinimumBar, bar.width());
    }
    bar.setWidth(width);
    return bar;
}

QSize TShareBar::sizeHint() const {
    const int height = std::max(BarHeight + 6, fontMetrics().height() + 6);
    return {m_captionWidth + Gap + 2 * TrackMinimum + Gap + m_figuresWidth, height};
}

QSize TShareBar::minimumSizeHint() const {
    return {m_captionWidth + Gap + TrackMinimum + Gap + m_figuresWidth, sizeHint().height()};
}

void TShareBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette& pal = palette();
    p.setPen(pal.color(QPalette::WindowText));
    p.drawText(QRect(0, 0, m_captionWidth, height()), Qt::AlignLeft | Qt::AlignVCenter, m_caption);
    p.drawText(QRect(width() - m_figuresWidth, 0, m_figuresWidth, height()),
               Qt::AlignRight | Qt::AlignVCenter, m_figures);

    const QRect track = TrackRect();
    p.fillRect(track, pal.color(QPalette::Base));
    const QRect bar = BarRect();
    if (bar.width() > 0) {
        // The colour, and over it the pattern in black: the bar still reads in grey.
        p.fillRect(bar, m_color);
        // A solid pattern would cover the colour with near black, so it means no overlay.
        if (m_pattern != Qt::SolidPattern) {
            p.fillRect(bar, QBrush(QColor(0, 0, 0, 150), m_pattern));
        }
    }
    p.setPen(pal.color(QPalette::Mid));
    // Drawn last to lie over the bar, and one pixel smaller because drawRect's outline reaches a
    // pixel further right and down.
    p.drawRect(track.adjusted(0, 0, -1, -1));
}
