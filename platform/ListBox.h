#pragma once

#include "Colors.h"
#include "Font.h"
#include "tables/RowFields.h"
#include "tables/RowStore.h"

#include <QAbstractScrollArea>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <string>

class QPainter;
class THeader;

// What the list hands its draw handler for one row: the painter set up on the list's font, and
// the brush and text colours for the row's state.
struct ListCanvas {
    QPainter& Painter;
    QColor Brush;
    QColor TextColor;
};

// An owner-drawn list over the row store: fixed 15-pixel rows, single selection, only the
// visible rows are drawn. Selections made by the program never raise OnClick. A screen reader
// sees it as a table of the rows' fields under the header's captions (ListBoxAccessible.h).
class TListBox : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int ItemHeight = 15;
    // A row's fields, as the columns show them.
    static constexpr int ColumnCount = RowColumnCount;

    explicit TListBox(QWidget* parent = nullptr);

    // The rows (the list owns the only copy of the table).
    const RowStore& Items() const { return m_items; }
    // Replaces every row by the lines of the file; the list is repainted once, also when the
    // load fails part way.
    void LoadFromFile(const std::string& name);
    void LoadFromBytes(std::string_view bytes);
    void Clear();
    int Count() const { return static_cast<int>(m_items.Count()); }

    int ItemIndex() const { return m_itemIndex; }
    // Program selection: -1 clears it. The newly selected row is drawn at once.
    void SetItemIndex(int index);
    // The user's selection (click, key, screen reader): the row is scrolled into sight, drawn,
    // and OnClick raised. An invalid row changes nothing.
    void UserSelect(int index);
    // The row the keyboard is on: the selected one, or where the keys start from.
    int CaretIndex() const { return m_caretIndex; }
    // Selects the first row beginning with text (letter case ignored); returns it, or -1 and
    // leaves the selection as it was.
    int SelectString(const std::string& text);
    int TopIndex() const;
    // Scrolls so that the row is the first visible one, as far as the scroll range allows; an
    // invalid row changes nothing.
    void SetTopIndex(int index);
    QRect ItemRect(int index) const;
    // The rectangle of a row in a viewport of the given size whose first visible row is
    // topIndex. A row out of sight gets one just outside the viewport on its side, so rows
    // hundreds of millions apart never overflow the coordinates.
    static QRect RowRect(int index, int topIndex, int width, int height);
    int VisibleRows() const;

    // The header over the columns, whose captions name them; null once the header is gone.
    void SetHeader(const THeader* header);
    const THeader* Header() const;
    QString ColumnCaption(int column) const;
    // A row's field in a column, as Unicode; a field too long for any line is cut.
    QString CellText(int index, int column) const;
    // A row's non-empty fields in column order, separated by commas; empty for no row.
    QString RowText(int index) const;
    // Tables loaded so far: what was said about the rows of one holds for that one only.
    std::uint64_t Loads() const { return m_loads; }

    TFont& Font() { return m_font; }
    const TFont& Font() const { return m_font; }
    TColor Color() const { return m_color; }
    void SetColor(TColor color);

    // Owner-draw handler: (canvas, index, row rectangle, selected).
    std::function<void(ListCanvas&, int, const QRect&, bool)> OnDrawItem;
    // The user changed the selection (click or key), after the selected row has been drawn.
    std::function<void()> OnClick;
    // The selected row changed, whoever changed it (a load leaves none selected).
    std::function<void()> OnSelectionChange;
    // The platform's copy keys (Ctrl+C) pressed in the list.
    std::function<void()> OnCopy;

    // Draws the whole visible list now (what a repaint of the list does).
    void RepaintNow();
    // Runs the draw handler for every visible row, as a paint would, without a screen.
    void DrawVisibleInto(QPainter& painter);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void UpdateScrollRange();
    void DrawRow(QPainter& painter, int index);
    void DrawSelectedNow();
    void InvalidateRow(int index);
    // Tells assistive technology and OnSelectionChange that the selection moved away from the
    // previous row.
    void NotifySelection(int previous);
    void AfterLoad();
    template <class Load> void Reload(Load&& load);

    RowStore m_items;
    TFont m_font;
    QFont m_drawFont;
    TColor m_color = clWindow;
    int m_itemIndex = -1;
    int m_caretIndex = 0;
    // Guarded: the header may be destroyed before the list.
    QPointer<const THeader> m_header;
    std::uint64_t m_loads = 0;
};
