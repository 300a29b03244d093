// The window of rows over the record store.
#include "container_model.h"

#include "container_cells.h"
#include "cp437.h"

#include "platform/container/record_store.h"

namespace pm::qt {

RecordWindowModel::RecordWindowModel(QObject* parent) : QAbstractTableModel(parent)
{ }

// The store is borrowed, not owned, so it must stay alive while the model points at it. The window
// is emptied too: no row exists until the next set_window, while the columns stay as they are.
void RecordWindowModel::set_store(const container::RecordStore* store)
{
    beginResetModel();
    m_store = store;
    m_first = 0;
    m_rows = 0;
    endResetModel();
}

// Takes the list as the caller's copy but keeps the FIELDINFO pointers themselves, which data()
// and headerData() follow on every call.
void RecordWindowModel::set_columns(std::vector<PFIELDINFO> columns)
{
    beginResetModel();
    m_columns = std::move(columns);
    endResetModel();
}

// Rows come and go only at the end, wherever the window moves: from 20 rows to 23, Qt is told of
// new rows 20 to 22, and from 20 to 18 of the loss of rows 18 and 19. The closing refresh then
// gives every remaining row its new contents.
void RecordWindowModel::set_window(std::size_t first, int rows)
{
    rows = std::max(0, rows);
    if (rows > m_rows) {
        beginInsertRows(QModelIndex(), m_rows, rows - 1);
        // Set before endInsertRows, because views may ask for data as soon as it signals.
        m_first = first;
        m_rows = rows;
        endInsertRows();
    } else if (rows < m_rows) {
        beginRemoveRows(QModelIndex(), rows, m_rows - 1);
        m_first = first;
        m_rows = rows;
        endRemoveRows();
    }
    m_first = first;
    refresh();
}

void RecordWindowModel::refresh()
{
    // Without a row or a column the corner indexes would be invalid.
    if (m_rows > 0 && !m_columns.empty())
        emit dataChanged(index(0, 0), index(m_rows - 1, static_cast<int>(m_columns.size()) - 1));
}

PRECORDCORE RecordWindowModel::record(int row) const
{
    if (!m_store || row < 0 || row >= m_rows)
        return nullptr;
    // The store may have shrunk since the last set_window, so a row inside the window can still
    // lie past the last record; it then reads as null and data() leaves it blank.
    const std::size_t p = m_first + static_cast<std::size_t>(row);
    return p < m_store->size() ? m_store->at(p) : nullptr;
}

PFIELDINFO RecordWindowModel::field(int column) const
{
    if (column < 0 || static_cast<std::size_t>(column) >= m_columns.size())
        return nullptr;
    return m_columns[static_cast<std::size_t>(column)];
}

int RecordWindowModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and the cells of a table have no children.
    return parent.isValid() ? 0 : m_rows;
}

int RecordWindowModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant RecordWindowModel::data(const QModelIndex& index, int role) const
{
    PRECORDCORE r = record(index.row());
    PFIELDINFO f = field(index.column());
    if (!r || !f)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return from_cp437(cell_text(r, *f));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(field_alignment(f->flData));
    default:
        return {};
    }
}

QVariant RecordWindowModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    PFIELDINFO f = orientation == Qt::Horizontal ? field(section) : nullptr;
    if (!f)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return title_text(*f);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(field_alignment(f->flTitle));
    default:
        return {};
    }
}

Qt::ItemFlags RecordWindowModel::flags(const QModelIndex& index) const
{
    // Shown only: selection and editing are the container's, through messages.
    return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

} // namespace pm::qt
