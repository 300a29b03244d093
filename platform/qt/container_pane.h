// One split window of the container's details view: a table view over the
// window of visible rows, with the column titles above it. It draws only; its
// mouse and key input reaches the container as PM messages, and its vertical
// position is the record store's scroll offset.
#pragma once

#include <QHeaderView>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableView>

namespace pm::qt {

class ContainerView;

// The column titles: each title's lines with its alignment, the horizontal
// separator under it and the vertical one after it where the columns ask.
class TitleHeader final : public QHeaderView {
public:
    TitleHeader(ContainerView& view, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void paintSection(QPainter* painter, const QRect& rect, int logical) const override;
    void wheelEvent(QWheelEvent* event) override;

private:
    ContainerView& m_view;
};

// The cells: selection emphasis and text by the column's alignment, or, for an
// owner-drawn column, what the container's owner draws for WM_DRAWITEM.
class CellDelegate final : public QStyledItemDelegate {
public:
    CellDelegate(ContainerView& view, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    ContainerView& m_view;
};

// The split windows side by side with the split bar between them, drawn as a
// bar across the whole height.
class SplitPanes final : public QSplitter {
public:
    explicit SplitPanes(QWidget* parent);

protected:
    QSplitterHandle* createHandle() override;
};

// True while the user holds a split bar of SplitPanes down with button 1.
bool is_held(const QSplitterHandle* handle);

class PaneView final : public QTableView {
public:
    PaneView(ContainerView& view, QWidget* parent);

    TitleHeader* titles() const { return m_titles; }
    // Row 0 of the model starts this many pixels above the top of the rows.
    void set_row_offset(int pixels);
    // Shows or hides the horizontal scroll bar under the rows; hidden, the
    // columns start at the left edge again.
    void set_horizontal_bar(bool on);
    // The width of the columns this pane shows, together.
    int columns_width() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void paint_cursor();

    ContainerView& m_view;
    TitleHeader* m_titles;
};

} // namespace pm::qt
