// The register view as one table: its cells made on demand for any record,
// and the news the view gives readers.
#include "accessible_register.h"

#include "container_cells.h"
#include "container_view.h"
#include "cp437.h"

#include "platform/container/record_store.h"
#include "platform/wm/accessible_names.h"

#include <pm/container.h>

#include <QAccessible>
#include <QAccessibleWidget>

#include <algorithm>
#include <climits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace pm::qt {

namespace {

// Shows a container view to readers as a single table over its record store. The table keeps no
// copy of the records: it asks the store at each question, and its cells hold little more than a
// row and a column and turn back to the table for text, place and state. Columns are numbered
// among the shown ones, and store_column translates to the store's own numbers. In the other
// direction tell_readers turns the view's news into Qt events, whose receivers then question the
// table. Cells point back at their table, so the table deletes them before it goes.
class RegisterTable;

// A cell of the register, or (row -1) a column's title.
class RegisterCell final : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    RegisterCell(RegisterTable* table, int row, int column) : m_table(table), m_row(row), m_column(column) { }

    bool isValid() const override;
    // No QObject stands behind a cell, so Qt cannot find it by object; RegisterTable::cell
    // registers it by hand and remembers its id.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override { }
    QRect rect() const override;
    QAccessible::Role role() const override { return m_row < 0 ? QAccessible::ColumnHeader : QAccessible::Cell; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        // A title lies outside the numbered rows, so it does not offer the cell interface.
        if (t == QAccessible::TableCellInterface && m_row >= 0)
            return static_cast<QAccessibleTableCellInterface*>(this);
        return nullptr;
    }

    bool isSelected() const override;
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override;

    int row() const { return m_row; }
    int column() const { return m_column; }
    const RegisterTable* owner() const { return m_table; }

private:
    // Not owned. It stays good because the table's destructor deletes the registered cells.
    RegisterTable* m_table;
    int m_row;
    int m_column;
};

// One table for the whole view, over every record of the store (not only those
// on the screen): the column titles first, then the cells row by row.
class RegisterTable final : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    RegisterTable(ContainerView* view, HWND hwnd) : QAccessibleWidget(view, QAccessible::Table), m_hwnd(hwnd) { }

    // The cells must go first, as each holds a plain pointer to this table.
    ~RegisterTable() override { forget_cells(); }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? from_cp437(wm::accessible_name(m_hwnd)) : QAccessibleWidget::text(t);
    }

    int childCount() const override
    {
        const int columns = columnCount();
        // With 3 shown columns and 10 records this is 3 titles and 30 cells, 33 children.
        return columns + rowCount() * columns;
    }

    QAccessibleInterface* child(int index) const override
    {
        const int columns = columnCount();
        if (index < 0 || columns == 0 || index >= childCount())
            return nullptr;
        if (index < columns)
            return cell(-1, index);
        // The titles take the first indexes, so they are subtracted before the division. With 3
        // columns, index 7 gives 4 / 3 = row 1 and 4 % 3 = column 1.
        return cell((index - columns) / columns, (index - columns) % columns);
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // The reverse of child(): with 3 columns, row 1 and column 1 give 3 + 3 + 1 = 7. Cells of
        // another table, and cells whose place no longer exists, give -1.
        auto* c = dynamic_cast<const RegisterCell*>(child);
        if (!c || c->owner() != this || !c->isValid())
            return -1;
        const int columns = columnCount();
        return c->row() < 0 ? c->column() : columns + c->row() * columns + c->column();
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        const container::RecordStore* s = store();
        ContainerView* v = view();
        if (!s || !v)
            return nullptr;
        const QPoint at(x, y);
        const int columns = columnCount();
        for (int c = 0; c < columns; ++c)
            if (v->title_on_screen(store_column(c)).contains(at))
                return cell(-1, c);
        // Tests just the rows that can be in the viewport, not the whole store. With a row height
        // of 20, an offset of 50 and a viewport of 100, first is 2 and rows is 7, so rows 2 to 8
        // are tried; the 2 added rows cover those cut off at the edges. The lower limit of 1 keeps
        // the divisions from dividing by zero.
        const long row_height = std::max(1L, s->row_height());
        const long first = s->scroll_offset() / row_height;
        const long rows = s->viewport_height() / row_height + 2;
        for (long p = first; p < first + rows && p < rowCount(); ++p)
            for (int c = 0; c < columns; ++c)
                if (v->cell_on_screen(static_cast<std::size_t>(p), store_column(c)).contains(at))
                    return cell(static_cast<int>(p), c);
        return nullptr;
    }

    QAccessibleInterface* focusChild() const override
    {
        const container::RecordStore* s = store();
        // view() needs no test of its own, since store() is null without a view. While the view
        // lacks the keyboard focus there is no focus child, and tell_readers then sends no focus
        // event.
        if (!s || !view()->hasFocus() || !s->cursored() || columnCount() == 0)
            return nullptr;
        // A record without a position in the store, or past the row limit, has no cell.
        const long p = s->position_of(s->cursored());
        return p >= 0 && p < rowCount() ? cell(static_cast<int>(p), 0) : nullptr;
    }

    // QAccessibleTableInterface
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override
    {
        // Titles cannot be had here, as row -1 is refused; columnHeaderCells and child() give
        // them.
        return row >= 0 && row < rowCount() && column >= 0 && column < columnCount() ? cell(row, column) : nullptr;
    }
    // Selection goes by whole rows and at most one record, so the count is either none or one
    // row's worth of cells.
    int selectedCellCount() const override { return selected_row() >= 0 ? columnCount() : 0; }
    QList<QAccessibleInterface*> selectedCells() const override
    {
        QList<QAccessibleInterface*> cells;
        if (const int row = selected_row(); row >= 0)
            for (int c = 0; c < columnCount(); ++c)
                cells.append(cell(row, c));
        return cells;
    }
    QString columnDescription(int column) const override
    {
        const container::RecordStore* s = store();
        if (!s || column < 0 || column >= columnCount())
            return {};
        // The titles' lines read as one line.
        return title_text(*s->columns()[store_column(column)]).replace(QLatin1Char('\n'), QLatin1Char(' ')).trimmed();
    }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return selected_row() >= 0 ? 1 : 0; }
    int columnCount() const override { return static_cast<int>(shown_columns().size()); }
    int rowCount() const override
    {
        const container::RecordStore* s = store();
        // Counts at least one column, so that a view with all columns hidden does not divide by
        // zero below.
        const int columns = std::max(1, columnCount());
        if (!s)
            return 0;
        // Limits the rows so that childCount and the child indexes fit an int. With 4 columns the
        // limit is 536870910 rows, which makes 2147483640 cells and, with the 4 titles, 2147483644
        // children, just under INT_MAX.
        return static_cast<int>(std::min<std::size_t>(s->size(), static_cast<std::size_t>(INT_MAX / columns - 1)));
    }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override
    {
        const int row = selected_row();
        return row >= 0 ? QList<int>{row} : QList<int>{};
    }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override { return row >= 0 && row == selected_row(); }
    // The selection is the window manager's: it changes by the keys and the mouse.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override { }

    // For the cells.
    QString cell_name(int row, int column) const
    {
        if (row < 0)
            return columnDescription(column);
        const container::RecordStore* s = store();
        if (!s || row >= rowCount() || column < 0 || column >= columnCount())
            return {};
        return from_cp437(cell_text(s->at(static_cast<std::size_t>(row)), *s->columns()[store_column(column)]));
    }
    QRect cell_rect(int row, int column) const
    {
        ContainerView* v = view();
        if (!v || column < 0 || column >= columnCount())
            return {};
        const std::size_t c = store_column(column);
        return row < 0 ? v->title_on_screen(c) : v->cell_on_screen(static_cast<std::size_t>(row), c);
    }
    int selected_row() const
    {
        const container::RecordStore* s = store();
        // The store knows the selected record, not its row, so the row is looked up each time and
        // follows the record when it moves. -1 stands for no selection.
        const long p = s && s->selected() ? s->position_of(s->selected()) : -1;
        return p >= 0 && p < rowCount() ? static_cast<int>(p) : -1;
    }
    bool cursored(int row) const
    {
        const container::RecordStore* s = store();
        return s && row >= 0 && row < rowCount() && s->cursored() == s->at(static_cast<std::size_t>(row));
    }
    bool has_focus() const { return view() && view()->hasFocus(); }

    QAccessibleInterface* cell(int row, int column) const
    {
        // One key for each place: the added 1 puts the titles at 0 and up, ahead of the records.
        // Column 2 has key 2 as a title and 4098 in row 0. Keys stay distinct while there are no
        // more than 4096 columns, and the wide type keeps large rows from overflowing.
        const long long key = (static_cast<long long>(row) + 1) * 4096 + column;
        // The id may outlive its interface in Qt's cache. The lookup then gives null, and a new
        // cell is made and stored under the same key.
        if (auto it = m_cells.find(key); it != m_cells.end())
            if (QAccessibleInterface* known = QAccessible::accessibleInterface(it->second))
                return known;
        // A reader walking a large register would keep a cell for every record;
        // the cells are made again when asked for.
        if (m_cells.size() >= max_cells)
            forget_cells();
        // The cell needs a table that is not const, to return it from parent() and table(), while
        // Qt's questions arrive through const methods.
        auto* made = new RegisterCell(const_cast<RegisterTable*>(this), row, column);
        // Registered once, when made; from then on Qt's cache manages the cell, and the id kept
        // here is what forget_cells deletes it by.
        m_cells[key] = QAccessible::registerAccessibleInterface(made);
        return made;
    }

private:
    // The limit clears everything at once: with 20000 cells remembered, the next new one empties
    // the map and becomes its first entry. Pointers to earlier cells do not outlast that.
    static constexpr std::size_t max_cells = 20000;

    // The cast holds because the constructor takes nothing but a ContainerView. The result is null
    // once the view is destroyed.
    ContainerView* view() const { return static_cast<ContainerView*>(widget()); }
    const container::RecordStore* store() const { return view() ? view()->store() : nullptr; }

    // The store's columns that are shown (CFA_INVISIBLE ones are not).
    std::vector<std::size_t> shown_columns() const
    {
        std::vector<std::size_t> shown;
        if (const container::RecordStore* s = store())
            for (std::size_t i = 0; i < s->columns().size(); ++i)
                if (!(s->columns()[i]->flData & CFA_INVISIBLE))
                    shown.push_back(i);
        return shown;
    }
    // The column must be from 0 to columnCount() - 1; callers check it. If the second of four
    // store columns is invisible, the shown ones are 0, 2 and 3, so column 1 here is store column
    // 2.
    std::size_t store_column(int column) const { return shown_columns()[static_cast<std::size_t>(column)]; }

    void forget_cells() const
    {
        // The map is emptied before the first deletion, so nothing reached from a deletion can
        // find an id that is on its way out.
        const auto cells = std::exchange(m_cells, {});
        for (const auto& [key, id] : cells)
            QAccessible::deleteAccessibleInterface(id);
    }

    HWND m_hwnd;
    // Mutable because cell() fills it and forget_cells() empties it from const methods.
    mutable std::unordered_map<long long, QAccessible::Id> m_cells;
};

bool RegisterCell::isValid() const
{
    // A cell stands for a place, not a record: after records come or go it may name another one,
    // and it turns invalid when its row or column is past the end. A title, at row -1, stays valid
    // in an empty table.
    return m_table->isValid() && m_column < m_table->columnCount() && m_row < m_table->rowCount();
}

QWindow* RegisterCell::window() const
{
    return m_table->window();
}

QAccessibleInterface* RegisterCell::parent() const
{
    return m_table;
}

QAccessibleInterface* RegisterCell::table() const
{
    return m_table;
}

QString RegisterCell::text(QAccessible::Text t) const
{
    return t == QAccessible::Name ? m_table->cell_name(m_row, m_column) : QString();
}

QRect RegisterCell::rect() const
{
    return m_table->cell_rect(m_row, m_column);
}

QAccessible::State RegisterCell::state() const
{
    QAccessible::State s;
    // The view gives an empty rectangle for what it does not show, and that is the sign for
    // offscreen.
    if (rect().isEmpty())
        s.offscreen = true;
    if (m_row >= 0) {
        s.selectable = true;
        s.selected = isSelected();
        // Every cell of the cursor's row reports focus, while focusChild names just the first of
        // them.
        s.focused = m_table->has_focus() && m_table->cursored(m_row);
    }
    return s;
}

bool RegisterCell::isSelected() const
{
    // isRowSelected refuses negative rows, so a title is never selected.
    return m_table->isRowSelected(m_row);
}

QList<QAccessibleInterface*> RegisterCell::columnHeaderCells() const
{
    return {m_table->cell(-1, m_column)};
}

} // namespace

// The handle serves to ask the window manager for the table's name; the records come through the
// view.
QAccessibleInterface* make_register_table(ContainerView* view, HWND hwnd)
{
    return new RegisterTable(view, hwnd);
}

namespace {

NewsSink news_sink = nullptr;

// The event lives on the stack of tell_readers, so a sink must use it during the call and not keep
// the pointer.
void send(QAccessibleEvent& event)
{
    if (news_sink)
        news_sink(&event);
    else
        QAccessible::updateAccessibility(&event);
}

} // namespace

void set_news_sink(NewsSink sink)
{
    news_sink = sink;
}

void tell_readers(ContainerView* view, unsigned news)
{
    // With no sink and no reader active this returns before any interface is made, so a register
    // nobody listens to costs next to nothing.
    if (!view || !news || (!news_sink && !QAccessible::isActive()))
        return;
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(view);
    // The view may have been given an interface that is not a table, and then there is nothing to
    // tell.
    if (!table || !table->tableInterface())
        return;
    // A reset makes readers read everything again, so it replaces the content news: Count and
    // Content together send the reset alone.
    if (news & static_cast<unsigned>(TableNews::Count)) {
        QAccessibleTableModelChangeEvent reset(view, QAccessibleTableModelChangeEvent::ModelReset);
        send(reset);
    } else if (news & static_cast<unsigned>(TableNews::Content)) {
        const int rows = table->tableInterface()->rowCount();
        const int columns = table->tableInterface()->columnCount();
        // An empty table sends nothing, as its last row would be -1. Otherwise the event spans the
        // whole table: 10 records and 3 columns give rows 0 to 9 and columns 0 to 2.
        if (rows > 0 && columns > 0) {
            QAccessibleTableModelChangeEvent changed(view, QAccessibleTableModelChangeEvent::DataChanged);
            changed.setFirstRow(0);
            changed.setLastRow(rows - 1);
            changed.setFirstColumn(0);
            changed.setLastColumn(columns - 1);
            send(changed);
        }
    }
    // Tested apart from the other news and after it, so Count with Cursor sends the reset first
    // and then the focus, on a cell looked up in the changed table.
    if (news & static_cast<unsigned>(TableNews::Cursor))
        if (QAccessibleInterface* cell = table->focusChild()) {
            QAccessibleEvent focus(cell, QAccessible::Focus);
            send(focus);
        }
}

} // namespace pm::qt
