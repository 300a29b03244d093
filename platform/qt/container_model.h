// The rows of a container's details view that are on the screen, as a Qt table
// model: row 0 is the record at item position first(), and there are only as
// many rows as the viewport shows. Scrolling, sorting and refreshing a register
// of any size therefore cost Qt the same: the model's rows get new contents
// (dataChanged), and only when the number of visible rows changes do rows come
// or go at the end. Columns are the container's FIELDINFOs in display order.
#pragma once

#include <pm/container.h>

#include <QAbstractTableModel>

#include <cstddef>
#include <vector>

namespace pm::container {
class RecordStore;
}

namespace pm::qt {

class RecordWindowModel final : public QAbstractTableModel {
public:
    explicit RecordWindowModel(QObject* parent = nullptr);

    void set_store(const container::RecordStore* store);
    // New columns: the model is reset (headers forget widths and hidden states).
    void set_columns(std::vector<PFIELDINFO> columns);
    // Shows rows records from item position first on; every row is redrawn.
    void set_window(std::size_t first, int rows);
    // The records' fields changed: every row is redrawn.
    void refresh();

    std::size_t first() const { return m_first; }
    PRECORDCORE record(int row) const;  // null outside the window
    PFIELDINFO field(int column) const; // null outside the columns
    const std::vector<PFIELDINFO>& columns() const { return m_columns; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    const container::RecordStore* m_store = nullptr;
    std::vector<PFIELDINFO> m_columns;
    std::size_t m_first = 0;
    int m_rows = 0;
};

} // namespace pm::qt
