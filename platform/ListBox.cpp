/*
 * Shows the row store as a scrolling list with one selected row, painting rows on demand instead
 * of keeping a widget for each. The scroll bar counts rows, not pixels, so its value is the first
 * visible row and all row rectangles follow from it. Program and user selections each draw the
 * selected row through OnDrawItem and then report the change; only the user's path scrolls and
 * raises OnClick. Each load or clear ends in AfterLoad(), which drops the selection and returns to
 * the top.
 */
#include "ListBox.h"

#include "AnsiText.h"
#include "Header.h"
#include "ListBoxAccessible.h"
#include "tables/PrefixSearch.h"
#include "tables/RowFields.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cstdint>

namespace {
// As much of a field as a screen reader is given: what an edit box holds at most. A table
// without line ends is one row of millions of characters.
constexpr std::size_t MaxCellText = 32767;

QString CellString(std::string_view field) {
    // The cut comes before the conversion, so a huge field costs no more than its first part.
    return FromAnsi(field.substr(0, MaxCellText));
}

void SendCellEvent(TListBox* list, int row, QAccessible::Event type) {
    // The cell in column 0 stands for the whole row in these events; without an interface for it
    // nothing is sent.
    if (QAccessibleInterface* cell = ListBoxCell(list, row, 0)) {
        QAccessibleEvent event(cell, type);
        SendListBoxEvent(event);
    }
}
} // namespace

TListBox::TListBox(QWidget* parent)
    : QAbstractScrollArea(parent), m_font("MS Sans Serif", 11, clBlack) {
    InstallListBoxAccessibility();
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(1);
    // paintEvent() fills the exposed area itself, so Qt need not fill it first.
    viewport()->setAutoFillBackground(false);
    // The drawing font is made once per change of the list's font, not once per row drawn.
    m_drawFont = m_font.ToQFont();
    m_font.OnChange = [this] {
        m_drawFont = m_font.ToQFont();
        viewport()->update();
    };
    UpdateScrollRange();
}

void TListBox::SetColor(TColor color) {
    m_color = color;
    viewport()->update();
}

int TListBox::VisibleRows() const {
    // A row cut off at the bottom is not counted: a height of 100 holds 6 rows of 15, with 10
    // pixels left over. The result is at least 1, even when the viewport is lower than one row.
    return std::max(1, viewport()->height() / ItemHeight);
}

void TListBox::UpdateScrollRange() {
    QScrollBar* bar = verticalScrollBar();
    const int rows = viewport()->height() / ItemHeight;
    // The range ends where the last row is fully visible: 20 rows with 6 in sight give 0 to 14,
    // and at 14 rows 14 to 19 show. A list that fits gets the range 0 to 0.
    bar->setRange(0, std::max(0, Count() - std::max(1, rows)));
    bar->setPageStep(std::max(1, rows));
}

int TListBox::TopIndex() const {
    return verticalScrollBar()->value();
}

void TListBox::SetTopIndex(int index) {
    if (index < 0 || index >= Count()) {
        return;
    }
    // The scroll bar limits the value to its range, so with a range of 0 to 14 asking for row 18
    // gives 14.
    verticalScrollBar()->setValue(index);
}

QRect TListBox::RowRect(int index, int topIndex, int width, int height) {
    // The product needs 64 bits: row 200000000 lies at 3000000000 pixels, past the largest int. In
    // a viewport 100 high the clamp then yields 100, just below it, and any row far above yields
    // -15.
    const std::int64_t top = (std::int64_t{index} - topIndex) * ItemHeight;
    return {0, static_cast<int>(std::clamp<std::int64_t>(top, -ItemHeight, std::max(height, 0))),
            width, ItemHeight};
}

QRect TListBox::ItemRect(int index) const {
    return RowRect(index, TopIndex(), viewport()->width(), viewport()->height());
}

void TListBox::AfterLoad() {
    const bool hadSelection = m_itemIndex >= 0;
    m_itemIndex = -1;
    m_caretIndex = 0;
    ++m_loads;
    // The range has to follow the new row count before anything is drawn, since the old one may
    // reach past the last row.
    UpdateScrollRange();
    verticalScrollBar()->setValue(0);
    viewport()->update();
    if (ListBoxEventsWanted()) {
        // A single reset stands for the whole table, so no separate removal of the old selection
        // is sent to the screen reader.
        QAccessibleTableModelChangeEvent event(this, QAccessibleTableModelChangeEvent::ModelReset);
        SendListBoxEvent(event);
    }
    // Raised last, when rows, scroll position and load count already agree, and only if a row was
    // selected before.
    if (hadSelection && OnSelectionChange) {
        OnSelectionChange();
    }
}

// Runs a load of the row store; the list is reset and repainted after it, also when it throws.
template <class Load> void TListBox::Reload(Load&& load) {
    struct Repaint {
        TListBox* list;
        // Being a destructor, this also runs while an exception passes through, which keeps
        // selection and scroll range in step with whatever rows the load left. OnSelectionChange
        // runs inside it, so an exception escaping that handler would terminate the program.
        ~Repaint() { list->AfterLoad(); }
    } repaint{this};
    load(m_items);
}

void TListBox::LoadFromFile(const std::string& name) {
    Reload([&](RowStore& items) { items.LoadFromFile(name); });
}

void TListBox::LoadFromBytes(std::string_view bytes) {
    Reload([&](RowStore& items) { items.LoadFromBytes(bytes); });
}

void TListBox::Clear() {
    m_items.Clear();
    AfterLoad();
}

void TListBox::InvalidateRow(int index) {
    if (index >= 0) {
        // A row out of sight has a rectangle outside the viewport, so the request repaints
        // nothing.
        viewport()->update(ItemRect(index));
    }
}

void TListBox::SetItemIndex(int index) {
    if (index < -1 || index >= Count()) {
        index = -1;
    }
    const int previous = m_itemIndex;
    // Both the row left and the row taken are invalidated, since each changes its colours.
    InvalidateRow(m_itemIndex);
    m_itemIndex = index;
    if (index >= 0) {
        // Clearing the selection leaves the caret where it was, so the arrow keys continue from
        // there.
        m_caretIndex = index;
        InvalidateRow(index);
        // Drawn before the notification, so listeners find what the draw handler produced up to
        // date. This happens even when the same row is set again, although NotifySelection() then
        // reports nothing.
        DrawSelectedNow();
    }
    NotifySelection(previous);
}

// As Qt's own item views do: the row left and the row taken change their selected state, and
// the row taken gets the focus when the list has it.
void TListBox::NotifySelection(int previous) {
    if (previous == m_itemIndex) {
        return;
    }
    if (ListBoxEventsWanted()) {
        // The previous row is checked against the current count before an event names it.
        if (previous >= 0 && previous < Count()) {
            SendCellEvent(this, previous, QAccessible::SelectionRemove);
        }
        if (m_itemIndex >= 0) {
            SendCellEvent(this, m_itemIndex, QAccessible::Selection);
            if (hasFocus()) {
                SendCellEvent(this, m_itemIndex, QAccessible::Focus);
            }
        }
    }
    if (OnSelectionChange) {
        OnSelectionChange();
    }
}

void TListBox::SetHeader(const THeader* header) {
    m_header = header;
}

const THeader* TListBox::Header() const {
    return m_header.data();
}

QString TListBox::ColumnCaption(int column) const {
    // The guarded pointer becomes null when the header is destroyed, and the captions are then
    // empty.
    if (m_header == nullptr || column < 0 || column >= m_header->SectionCount()) {
        return {};
    }
    return FromAnsi(m_header->SectionCaption(column));
}

QString TListBox::CellText(int index, int column) const {
    if (index < 0 || index >= Count() || column < 0 || column >= ColumnCount) {
        return {};
    }
    const RowColumnViews texts =
        InColumnOrder(SplitRowView(m_items.Row(static_cast<std::size_t>(index))));
    return CellString(texts[static_cast<std::size_t>(column)]);
}

QString TListBox::RowText(int index) const {
    QStringList fields;
    if (index >= 0 && index < Count()) {
        // One split for all the columns: this runs on every selection change.
        for (const std::string_view text :
             InColumnOrder(SplitRowView(m_items.Row(static_cast<std::size_t>(index))))) {
            const QString field = CellString(text);
            // Empty fields leave no stray commas: the fields a, empty and c read as "a, c".
            if (!field.isEmpty()) {
                fields.append(field);
            }
        }
    }
    return fields.join(QStringLiteral(", "));
}

int TListBox::SelectString(const std::string& text) {
    const auto found = FindRowByPrefix(m_items, text);
    if (!found) {
        return -1;
    }
    // Goes through the program's selection path, so OnClick is not raised and the list does not
    // scroll to the row.
    SetItemIndex(static_cast<int>(*found));
    return m_itemIndex;
}

// The selected row goes through the draw handler at once, whether or not the list is on
// screen, so whatever follows the drawing of the selected row is up to date.
void TListBox::DrawSelectedNow() {
    if (m_itemIndex < 0 || !OnDrawItem) {
        return;
    }
    // The image is thrown away; only what the handler does besides painting matters. The width is
    // at least 1 because an image without width is null and cannot be painted on.
    QImage scratch(std::max(1, viewport()->width()), ItemHeight, QImage::Format_RGB32);
    QPainter painter(&scratch);
    // Moves the row's top to the image's top while the handler still gets the same rectangle as in
    // a real paint. A row at y = 45 is shifted up by 45.
    painter.translate(0, -ItemRect(m_itemIndex).top());
    DrawRow(painter, m_itemIndex);
}

void TListBox::DrawRow(QPainter& painter, int index) {
    const QRect rect = ItemRect(index);
    const bool selected = index == m_itemIndex;
    // Saving and restoring keeps the handler's pen, font or clipping from leaking into the focus
    // frame and the next row.
    painter.save();
    painter.setFont(m_drawFont);
    ListCanvas canvas{painter, selected ? ToQColor(clHighlight) : ToQColor(m_color),
                      selected ? ToQColor(clHighlightText) : ToQColor(m_font.Color())};
    painter.setPen(canvas.TextColor);
    painter.setBrush(canvas.Brush);
    if (OnDrawItem) {
        // The handler is responsible for the background as well; the plain fill below is used only
        // when there is none.
        OnDrawItem(canvas, index, rect, selected);
    } else {
        painter.fillRect(rect, canvas.Brush);
    }
    painter.restore();
    if (hasFocus() && index == m_caretIndex) {
        painter.save();
        // Combining white with the pixels by exclusive or inverts them, so the dots show on both
        // normal and selected rows. The frame is drawn after the handler so that it stays on top.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        painter.restore();
    }
}

void TListBox::DrawVisibleInto(QPainter& painter) {
    const int top = TopIndex();
    // Includes the row partly visible at the bottom: a height of 100 from row 0 reaches row 6, the
    // seventh.
    const int last = std::min(Count() - 1, top + viewport()->height() / ItemHeight);
    painter.fillRect(viewport()->rect(), ToQColor(m_color));
    for (int i = top; i <= last; ++i) {
        DrawRow(painter, i);
    }
}

void TListBox::RepaintNow() {
    viewport()->repaint();
}

void TListBox::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QRect area = event->rect();
    painter.fillRect(area, ToQColor(m_color));
    // An empty list with the focus still shows a frame where its first row would be.
    if (Count() == 0) {
        if (hasFocus()) {
            painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
            painter.drawRect(QRect(0, 0, viewport()->width(), ItemHeight).adjusted(0, 0, -1, -1));
        }
        return;
    }
    const int top = TopIndex();
    // Only rows touching the exposed area are drawn: with row 10 on top and an area from y = 30 to
    // 59, these are rows 12 and 13.
    const int first = top + std::max(0, area.top() / ItemHeight);
    const int last = std::min(Count() - 1, top + area.bottom() / ItemHeight);
    for (int i = first; i <= last; ++i) {
        DrawRow(painter, i);
    }
}

void TListBox::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // A new height changes how many rows fit; if the range shrinks below the current value, the
    // scroll bar moves the list with it.
    UpdateScrollRange();
}

void TListBox::scrollContentsBy(int, int) {
    // The scroll distance is in rows, so the pixels are not shifted and the whole viewport is
    // repainted.
    viewport()->update();
}

void TListBox::UserSelect(int index) {
    if (index < 0 || index >= Count()) {
        return;
    }
    const int previous = m_itemIndex;
    InvalidateRow(m_itemIndex);
    m_itemIndex = index;
    m_caretIndex = index;
    // Scrolls only as far as needed: with 6 rows in sight from row 0, choosing row 8 makes row 3
    // the first, so 8 becomes the last full row.
    const int top = TopIndex();
    const int rows = VisibleRows();
    if (index < top) {
        verticalScrollBar()->setValue(index);
    } else if (index >= top + rows) {
        verticalScrollBar()->setValue(index - rows + 1);
    }
    // After the scroll, because the row's rectangle depends on the new top row.
    InvalidateRow(index);
    DrawSelectedNow();
    NotifySelection(previous);
    // Raised even when the chosen row was already selected, unlike OnSelectionChange.
    if (OnClick) {
        OnClick();
    }
}

void TListBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const int y = event->position().toPoint().y();
    // Division rounds toward zero, so y = -5 would otherwise count as the first visible row.
    if (y < 0) {
        return;
    }
    // With row 10 on top, a click at y = 32 gives 10 + 2 = row 12. A click below the last row
    // gives an index past the end, which UserSelect() ignores.
    UserSelect(TopIndex() + y / ItemHeight);
}

void TListBox::keyPressEvent(QKeyEvent* event) {
    // Handled before the check for an empty list, so OnCopy is raised there too.
    if (event->matches(QKeySequence::Copy)) {
        if (OnCopy) {
            OnCopy();
        }
        return;
    }
    if (Count() == 0) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    const int from = m_itemIndex >= 0 ? m_itemIndex : m_caretIndex;
    // One row less than a full page, so a row stays in sight as a landmark: 6 visible rows move by
    // 5.
    const int page = std::max(1, VisibleRows() - 1);
    // Wide enough for a page past the last of INT_MAX rows.
    std::int64_t to = -1;
    switch (event->key()) {
    case Qt::Key_Up:
        // With nothing selected, the first arrow press selects the caret row itself instead of
        // moving off it.
        to = m_itemIndex < 0 ? from : std::int64_t{from} - 1;
        break;
    case Qt::Key_Down:
        to = m_itemIndex < 0 ? from : std::int64_t{from} + 1;
        break;
    case Qt::Key_PageUp:
        to = std::int64_t{from} - page;
        break;
    case Qt::Key_PageDown:
        to = std::int64_t{from} + page;
        break;
    case Qt::Key_Home:
        to = 0;
        break;
    case Qt::Key_End:
        to = Count() - 1;
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // Steps past either end stop at the first or last row. The list is not empty here, so the
    // bounds are valid.
    UserSelect(static_cast<int>(std::clamp<std::int64_t>(to, 0, Count() - 1)));
}

void TListBox::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    InvalidateRow(Count() == 0 ? -1 : m_caretIndex);
    if (Count() == 0) {
        viewport()->update();
    } else if (ListBoxEventsWanted()) {
        // The row under the keyboard is what a screen reader reads on entering the list: told
        // once Qt has told of the list itself taking the focus, which it does after this.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Checked again because the call is queued: by the time it runs, the focus may
                // have moved on or the rows may be gone.
                if (hasFocus() && Count() > 0) {
                    SendCellEvent(this, m_caretIndex, QAccessible::Focus);
                }
            },
            Qt::QueuedConnection);
    }
}

void TListBox::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    // Repaints the caret row so that its focus frame disappears; an empty list repaints everything
    // instead, as it has no row to name.
    InvalidateRow(Count() == 0 ? -1 : m_caretIndex);
    if (Count() == 0) {
        viewport()->update();
    }
}
