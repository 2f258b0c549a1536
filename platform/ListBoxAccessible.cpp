/*
 * Presents a TListBox to Qt's accessibility layer as a table of column headers and cells. Factory
 * wraps the list in a ListTable; its cellAt and HeaderCell both end in Part, which makes a header
 * or cell object on first request, registers it with Qt and keeps only the id. These objects hold
 * a position and no text: they ask the list again on each call, so one that outlives its row turns
 * invalid. They are dropped when the list's load count changes, on a model change, when the cache
 * is full and with the table. Events go separately, to the sink if one is set, else to Qt.
 */
#include "ListBoxAccessible.h"

#include "Header.h"
#include "ListBox.h"

#include <QAccessibleWidget>
#include <QPointer>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {
// The child index arithmetic and the keys of m_parts rest on this fixed count, not on how many
// sections the header has at the moment.
constexpr int Columns = TListBox::ColumnCount;
// Beyond this many cells a screen reader walking the table has the cells it left dropped: the
// list never holds a cell for every row it has shown.
constexpr std::size_t CellLimit = 4096;

// An empty std::function tests false, which is how the callers tell that no sink is set.
ListBoxEventSink& EventSink() {
    static ListBoxEventSink sink;
    return sink;
}

// Left edge and width of a column in the list's viewport: the header's sections, or the whole
// width for the first column of a list without a header.
std::pair<int, int> ColumnSpan(const TListBox& list, int column) {
    const THeader* header = list.Header();
    if (header == nullptr || header->SectionCount() == 0) {
        // Without sections the other columns get zero width, so childAt finds column 0 wherever
        // the point lies in the row.
        return column == 0 ? std::pair{0, list.viewport()->width()} : std::pair{0, 0};
    }
    if (column >= header->SectionCount()) {
        // Past the last section, which reaches the header's right edge.
        return {header->width(), 0};
    }
    // A negative width is raised to 0, so the test left <= x < left + width in childAt fails for
    // such a section.
    return {header->SectionLeft(column), std::max(0, header->SectionWidth(column))};
}

// The position of a cell among the table's children: the column headers first, then the rows.
std::int64_t ChildIndex(std::int64_t row, int column) {
    // Row -1 stands for the headers. If Columns were 5, header 2 would be 0 * 5 + 2 = 2, and row
    // 3, column 2 would be 4 * 5 + 2 = 22; child() goes back by 22 / 5 - 1 = 3 and 22 % 5 = 2. The
    // arithmetic is 64-bit because the product can exceed an int.
    return (row + 1) * Columns + column;
}

// Shared by the cells and the column headers: both belong to one list and one column.
class ListPart : public QAccessibleInterface {
public:
    ListPart(TListBox* list, int column) : m_column(column), m_list(list) {}

    // There is no QObject behind a part, so Qt cannot find or free it through one; ListTable
    // registers and deletes it by id instead.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return List() ? List()->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return List() ? QAccessible::queryAccessibleInterface(List()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}

    // The list while it is whole: Qt may still ask while it is being destroyed, when its own
    // parts are gone already.
    TListBox* List() const { return qobject_cast<TListBox*>(m_list.data()); }
    int Column() const { return m_column; }

protected:
    int m_column;

private:
    QPointer<TListBox> m_list;
};

class ColumnHeaderCell : public ListPart {
public:
    using ListPart::ListPart;

    // Needs only the list and a known column: a list without a header widget still gives its
    // captions.
    bool isValid() const override { return List() && m_column < Columns; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && isValid() ? List()->ColumnCaption(m_column) : QString();
    }
    // Mapped through the header widget, unlike a cell's rectangle, which goes through the
    // viewport. With no header there is no place on the screen to report.
    QRect rect() const override {
        const THeader* header = isValid() ? List()->Header() : nullptr;
        if (header == nullptr) {
            return {};
        }
        const auto [left, width] = ColumnSpan(*List(), m_column);
        return {header->mapToGlobal(QPoint(left, 0)), QSize(width, header->height())};
    }
    QAccessible::Role role() const override { return QAccessible::ColumnHeader; }
    QAccessible::State state() const override {
        QAccessible::State state;
        const THeader* header = isValid() ? List()->Header() : nullptr;
        state.invisible = header == nullptr || !header->isVisible();
        return state;
    }
};

class RowCell : public ListPart, public QAccessibleTableCellInterface {
public:
    RowCell(TListBox* list, int row, int column) : ListPart(list, column), m_row(row) {}

    // Asked again on each call because the list can shrink after the cell was made. A negative row
    // needs no test here, since cellAt refuses it before a cell exists.
    bool isValid() const override {
        return List() && m_row < List()->Count() && m_column < Columns;
    }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && isValid() ? List()->CellText(m_row, m_column) : QString();
    }
    // The vertical extent comes from the row and the horizontal one from the column; the result is
    // in screen coordinates, as Qt expects.
    QRect rect() const override {
        if (!isValid()) {
            return {};
        }
        const QRect row = List()->ItemRect(m_row);
        const auto [left, width] = ColumnSpan(*List(), m_column);
        return {List()->viewport()->mapToGlobal(QPoint(left, row.top())),
                QSize(width, row.height())};
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.selectable = true;
        state.focusable = true;
        state.selected = isSelected();
        // The caret belongs to a row, so each cell of that row reports the focus; focusChild names
        // the first of them.
        state.focused = List()->hasFocus() && List()->CaretIndex() == m_row;
        state.disabled = !List()->isEnabled();
        const int top = List()->TopIndex();
        // With top 10 and 5 visible rows, row 14 is on screen (14 - 10 = 4) and row 15 is not.
        // Subtracting, once the row is known not to lie above top, avoids the overflow that adding
        // to top could cause.
        state.offscreen = m_row < top || m_row - top >= List()->VisibleRows();
        return state;
    }
    // The cast matters: the table cell interface is the second base, at another address than the
    // first, and a plain "this" turned into void* would point to the wrong one.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TableCellInterface
                   ? static_cast<QAccessibleTableCellInterface*>(this)
                   : nullptr;
    }

    bool isSelected() const override { return isValid() && List()->ItemIndex() == m_row; }
    // Defined after ListTable, whose full type it needs.
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

    int Row() const { return m_row; }

private:
    int m_row;
};

// Qt owns the table, which Factory makes on request. The table in turn answers for the parts it
// registered: Qt does not know that they belong together, so each way of dropping them goes
// through DropCells.
class ListTable : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit ListTable(TListBox* list) : QAccessibleWidget(list, QAccessible::Table) {}
    // The parts are registered with Qt on their own and would otherwise stay there after the
    // table. The list may be gone by now, which DropCells allows for.
    ~ListTable() override { DropCells(false); }
    ListTable(const ListTable&) = delete;
    ListTable& operator=(const ListTable&) = delete;

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface) {
            return static_cast<QAccessibleTableInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    // The children are the column headers and the cells, not the list's scroll bars.
    int childCount() const override {
        // The index just past the last cell equals the number of children, headers included. It is
        // capped because Qt takes an int.
        return static_cast<int>(
            std::min<std::int64_t>(ChildIndex(Rows(), 0), std::numeric_limits<int>::max()));
    }
    // The reverse of ChildIndex. An index past the last row needs no test here, as cellAt answers
    // it with nullptr.
    QAccessibleInterface* child(int index) const override {
        if (index < 0) {
            return nullptr;
        }
        if (index < Columns) {
            return HeaderCell(index);
        }
        return cellAt(index / Columns - 1, index % Columns);
    }
    // A part of another list, or a cell whose row is gone, has no index here. An index beyond int
    // gives -1 rather than a wrapped number, in keeping with the cap in childCount.
    int indexOfChild(const QAccessibleInterface* child) const override {
        const TListBox* list = List();
        if (const auto* cell = dynamic_cast<const RowCell*>(child)) {
            if (list != nullptr && cell->List() == list && cell->isValid()) {
                const std::int64_t index = ChildIndex(cell->Row(), cell->Column());
                return index <= std::numeric_limits<int>::max() ? static_cast<int>(index) : -1;
            }
            return -1;
        }
        if (const auto* header = dynamic_cast<const ColumnHeaderCell*>(child)) {
            return list != nullptr && header->List() == list ? header->Column() : -1;
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const TListBox* list = List();
        if (list == nullptr) {
            return nullptr;
        }
        // The point comes in screen coordinates. Refusing points outside the viewport also keeps
        // at.y() from being negative, where the division below would round towards zero and give
        // the top row.
        const QPoint at = list->viewport()->mapFromGlobal(QPoint(x, y));
        if (!list->viewport()->rect().contains(at)) {
            return nullptr;
        }
        // With a row height of 16 and top row 10, y = 40 gives 10 + 40 / 16 = row 12.
        const std::int64_t row = std::int64_t{list->TopIndex()} + at.y() / TListBox::ItemHeight;
        for (int column = 0; column < Columns; ++column) {
            const auto [left, width] = ColumnSpan(*list, column);
            // The row is compared with Count() before it is narrowed to int. Space below the last
            // row or beside the columns finds no cell.
            if (at.x() >= left && at.x() < left + width && row < list->Count()) {
                return cellAt(static_cast<int>(row), column);
            }
        }
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        const TListBox* list = List();
        if (list == nullptr || !list->hasFocus() || list->Count() == 0) {
            return nullptr;
        }
        return cellAt(list->CaretIndex(), 0);
    }

    // Table.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    // RowCell objects are made only by way of this check, so Part can rely on the row and column.
    // Without a list Rows() is 0 and each request is refused.
    QAccessibleInterface* cellAt(int row, int column) const override {
        if (row < 0 || row >= Rows() || column < 0 || column >= Columns) {
            return nullptr;
        }
        return Part(ChildIndex(row, column), row);
    }
    int selectedCellCount() const override { return Selected() >= 0 ? Columns : 0; }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> cells;
        const int row = Selected();
        // The row is tested in the loop condition, so no selection gives an empty list.
        for (int column = 0; row >= 0 && column < Columns; ++column) {
            cells.append(cellAt(row, column));
        }
        return cells;
    }
    QString columnDescription(int column) const override {
        return List() ? List()->ColumnCaption(column) : QString();
    }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return Selected() >= 0 ? 1 : 0; }
    int columnCount() const override { return Columns; }
    int rowCount() const override { return Rows(); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override {
        const int row = Selected();
        return row >= 0 ? QList<int>{row} : QList<int>{};
    }
    bool isColumnSelected(int) const override { return false; }
    // Selected() is -1 when nothing is selected; without the first test, row -1 would then count
    // as selected.
    bool isRowSelected(int row) const override { return row >= 0 && row == Selected(); }
    // Choosing a row from assistive technology is the user's choice, as a click would be.
    bool selectRow(int row) override {
        TListBox* list = List();
        // The row comes from outside and may date from before the last load, so it is checked
        // against the present count.
        if (list == nullptr || row < 0 || row >= list->Count()) {
            return false;
        }
        list->UserSelect(row);
        return true;
    }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // After a change an index may stand for another row, so no part is kept; the next request
    // makes it anew.
    void modelChange(QAccessibleTableModelChangeEvent*) override { DropCells(false); }

    // Row -1 makes Part build a header. The column serves as the index, since ChildIndex(-1,
    // column) is the column itself.
    QAccessibleInterface* HeaderCell(int column) const {
        return column >= 0 && column < Columns ? Part(column, -1) : nullptr;
    }

private:
    // The list while it is whole (see ListPart::List).
    TListBox* List() const { return qobject_cast<TListBox*>(widget()); }
    // Without a list the table answers as an empty one with nothing selected, which spares its
    // callers a null check.
    int Rows() const { return List() ? List()->Count() : 0; }
    int Selected() const { return List() ? List()->ItemIndex() : -1; }

    // The header (row -1) or cell at a child index, made when first asked for.
    QAccessibleInterface* Part(std::int64_t index, int row) const {
        TListBox* list = List();
        if (list == nullptr) {
            return nullptr;
        }
        // Compared before the lookup, so that a cell made for an earlier load is not handed out
        // for the new one, even if no model change was announced.
        if (m_loads != list->Loads()) {
            DropCells(false);
            m_loads = list->Loads();
        }
        // The cache holds ids, not pointers, because Qt can delete an interface by itself. An id
        // that no longer resolves is erased and the part made again.
        if (const auto found = m_parts.find(index); found != m_parts.end()) {
            if (QAccessibleInterface* part = QAccessible::accessibleInterface(found->second)) {
                return part;
            }
            m_parts.erase(found);
        }
        // Trimmed before the new part is made, so the part returned cannot be among those dropped.
        // Pointers handed out earlier for the dropped cells end here.
        if (m_parts.size() >= CellLimit) {
            DropCells(true);
        }
        const int column = static_cast<int>(index % Columns);
        // The cast gives both branches one type; the two classes have no pointer conversion to
        // each other.
        QAccessibleInterface* part =
            row < 0 ? static_cast<QAccessibleInterface*>(new ColumnHeaderCell(list, column))
                    : new RowCell(list, row, column);
        // Registering passes ownership to Qt: from here the part is freed through its id, not with
        // delete.
        m_parts.emplace(index, QAccessible::registerAccessibleInterface(part));
        return part;
    }

    // Drops the cells made so far; when the cache is only full, the headers and the cells of
    // the row under the keyboard stay, since a screen reader is presenting them.
    void DropCells(bool keepCurrent) const {
        // -1 matches no cell, as cells have rows from 0 up.
        const std::int64_t current = List() ? List()->CaretIndex() : -1;
        std::vector<QAccessible::Id> dropped;
        for (auto it = m_parts.begin(); it != m_parts.end();) {
            const std::int64_t index = it->first;
            if (keepCurrent && (index < Columns || index / Columns - 1 == current)) {
                ++it;
                continue;
            }
            // Ids are collected first and deleted after the loop, so that the map no longer names
            // these parts when they go.
            dropped.push_back(it->second);
            it = m_parts.erase(it);
        }
        for (const QAccessible::Id id : dropped) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }

    // Mutable: Qt asks for a table's cells through const members (child, cellAt), and a cell is
    // made only when first asked for, so the cache of cells made, and the load they belong to,
    // change under const. Neither is what the table shows: that is the list's.
    mutable std::unordered_map<std::int64_t, QAccessible::Id> m_parts;
    mutable std::uint64_t m_loads = 0;
};

// Asks the list's table rather than making a header here, so the object returned is the same one
// that child() gives for that column. The cast yields null if Qt has no ListTable for the list.
QList<QAccessibleInterface*> RowCell::columnHeaderCells() const {
    if (List() == nullptr) {
        return {};
    }
    auto* table = dynamic_cast<ListTable*>(QAccessible::queryAccessibleInterface(List()));
    QAccessibleInterface* header = table ? table->HeaderCell(m_column) : nullptr;
    return header ? QList<QAccessibleInterface*>{header} : QList<QAccessibleInterface*>{};
}

// Qt offers each factory the class name and takes nullptr as "not mine". The qobject_cast also
// turns away a list already being destroyed, which is no longer a TListBox.
QAccessibleInterface* Factory(const QString& className, QObject* object) {
    if (className == QLatin1String("TListBox")) {
        if (auto* list = qobject_cast<TListBox*>(object)) {
            return new ListTable(list);
        }
    }
    return nullptr;
}
} // namespace

// The static's initialiser runs once, so further calls do not add the factory again.
void InstallListBoxAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(&Factory);
        return true;
    }();
    (void)installed;
}

// Works only once the factory is installed. The cell belongs to the table's cache: the caller must
// not delete it or keep it across a load.
QAccessibleInterface* ListBoxCell(TListBox* list, int row, int column) {
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(list);
    QAccessibleTableInterface* cells = table ? table->tableInterface() : nullptr;
    return cells ? cells->cellAt(row, column) : nullptr;
}

// Asked anew each time, since a screen reader can start or stop while the program runs.
bool ListBoxEventsWanted() {
    return EventSink() || QAccessible::isActive();
}

// Qt does not take ownership of the event, so it may live on the caller's stack.
void SendListBoxEvent(QAccessibleEvent& event) {
    if (EventSink()) {
        EventSink()(event);
    } else {
        QAccessible::updateAccessibility(&event);
    }
}

void SetListBoxEventSink(ListBoxEventSink sink) {
    EventSink() = std::move(sink);
}
