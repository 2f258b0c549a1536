/*
 * Draws a row of captioned sections and lets the user drag the borders between them. Widths are
 * stored per section and left edges are summed from them on demand, so changing one width shifts
 * all the sections after it. A drag runs from press through move to release, with the dragged
 * section's index as its state and -1 meaning no drag; OnSized is raised only at the release.
 */
#include "Header.h"

#include "AnsiText.h"
#include "Bevel.h"
#include "Colors.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {
// With 3, a border at x = 100 can be gripped from 97 to 103.
constexpr int GripHalfWidth = 3;
}

THeader::THeader(QWidget* parent) : QWidget(parent) {
    // Without tracking, move events arrive only while a button is down, and the cursor could not
    // change when it merely hovers over a border.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
}

void THeader::ClearSections() {
    m_sections.clear();
    // The index of a drag in progress would point into the emptied list.
    m_dragSection = -1;
    update();
}

void THeader::AddSection(const std::string& caption, int width) {
    m_sections.push_back({caption, width});
    update();
}

const std::string& THeader::SectionCaption(int index) const {
    // at() throws std::out_of_range for a bad index; a negative one turns into a huge unsigned
    // value and throws as well.
    return m_sections.at(static_cast<std::size_t>(index)).Caption;
}

void THeader::SetSectionCaption(int index, const std::string& caption) {
    m_sections.at(static_cast<std::size_t>(index)).Caption = caption;
    update();
}

int THeader::SectionWidth(int index) const {
    // With stored widths 100, 60 and 40 in a header 300 wide, the last section reads 300 - 160 =
    // 140, not 40.
    if (index == SectionCount() - 1) {
        return width() - SectionLeft(index);
    }
    return m_sections.at(static_cast<std::size_t>(index)).Width;
}

void THeader::SetSectionWidth(int index, int width) {
    m_sections.at(static_cast<std::size_t>(index)).Width = width;
    update();
}

int THeader::SectionLeft(int index) const {
    int left = 0;
    for (int i = 0; i < index; ++i) {
        left += m_sections[static_cast<std::size_t>(i)].Width;
    }
    return left;
}

// The section whose right border lies under x, or -1; the last section has no border to drag.
int THeader::BorderAt(int x) const {
    int right = 0;
    for (int i = 0; i + 1 < SectionCount(); ++i) {
        right += m_sections[static_cast<std::size_t>(i)].Width;
        // Where several borders lie within reach of x, the leftmost one is returned.
        if (std::abs(x - right) <= GripHalfWidth) {
            return i;
        }
    }
    return -1;
}

void THeader::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor face = ToQColor(clBtnFace);
    p.fillRect(rect(), face);
    p.setFont(font());
    const int w = width();
    const int h = height();
    int left = 0;
    for (int i = 0; i < SectionCount(); ++i) {
        int right = left + m_sections[static_cast<std::size_t>(i)].Width;
        // A section that ends within two pixels of the right edge, or beyond it, is stretched to
        // the edge and ends the drawing. At a width of 300, a right border at 298 becomes 300.
        const bool last = i == SectionCount() - 1 || right >= w - 2;
        if (last) {
            right = w;
        }
        if (right > left) {
            const QRect r(left, 0, right - left, h);
            DrawBevel(p, r, BevelKind::Raised);
            p.save();
            p.setClipRect(r.adjusted(1, 1, -1, -1));
            p.setPen(ToQColor(clWindowText));
            const QFontMetrics fm(p.font());
            // drawText() takes a baseline: with height 20, font height 14 and ascent 11 it is 3 +
            // 11 = 14.
            const int y = (h - fm.height()) / 2 + fm.ascent();
            p.drawText(left + 3, y, FromAnsi(m_sections[static_cast<std::size_t>(i)].Caption));
            p.restore();
        }
        if (last) {
            break;
        }
        left = right;
    }
}

void THeader::mousePressEvent(QMouseEvent* event) {
    const int x = event->position().toPoint().x();
    m_dragSection = event->button() == Qt::LeftButton ? BorderAt(x) : -1;
    if (m_dragSection >= 0) {
        // Keeps the border from jumping to the pointer: pressing at 102 on a border at 100 stores
        // 2, and moving to 122 then puts the border at 120.
        m_dragOffset = x - (SectionLeft(m_dragSection) + SectionWidth(m_dragSection));
    }
}

void THeader::mouseMoveEvent(QMouseEvent* event) {
    const int x = event->position().toPoint().x();
    if (m_dragSection >= 0) {
        // Dragging past the section's own left edge stops at width 0.
        const int width = std::max(0, x - m_dragOffset - SectionLeft(m_dragSection));
        m_sections[static_cast<std::size_t>(m_dragSection)].Width = width;
        repaint();
        return;
    }
    setCursor(BorderAt(x) >= 0 ? Qt::SplitHCursor : Qt::ArrowCursor);
}

void THeader::mouseReleaseEvent(QMouseEvent*) {
    if (m_dragSection < 0) {
        return;
    }
    const int section = m_dragSection;
    // The drag is ended before the callback, so a handler that changes the sections does not meet
    // a drag in progress.
    m_dragSection = -1;
    if (OnSized) {
        OnSized(section, SectionWidth(section));
    }
}
