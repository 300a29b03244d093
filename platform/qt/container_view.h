// The widget of a container window (WC_CONTAINER) in details view: the left and
// the right split window side by side with a split bar between them, one
// vertical scroll bar for both, the column titles above the rows.
//
// Everything it shows comes from the container's record store, which it
// follows as an observer; the store's scroll offset, split-bar position and
// row geometry are the truth, so that CM_QUERYRECORDRECT, CM_QUERYVIEWPORTRECT
// and the hit tests of the window manager agree with the screen. It tells the
// store its row and title heights from its font. Changes are gathered and
// applied once per turn of the event loop, and each costs only the rows on the
// screen, whatever the number of records.
//
// Mouse and keys on it go to the window manager as messages; only the split bar
// and the scroll bar take the mouse themselves, and their moves go to the
// window manager as input too, as does the wheel (container_input.h): the
// window manager sets CNRINFO.xVertSplitbar and the scroll offset, and the
// view follows.
#pragma once

#include "container_model.h"

#include "platform/container/record_store_observer.h"

#include <pm/container.h>

#include <QWidget>

#include <vector>

class QScrollBar;
class QSplitter;
class QWheelEvent;

namespace pm::container {
class RecordStore;
}

namespace pm::qt {

class CellDelegate;
class PaneView;

class ContainerView final : public QWidget, private container::RecordStoreObserver {
public:
    ContainerView(HWND hwnd, QWidget* parent);
    ~ContainerView() override;
    ContainerView(const ContainerView&) = delete;
    ContainerView& operator=(const ContainerView&) = delete;

    HWND hwnd() const { return m_hwnd; }
    const container::RecordStore* store() const { return m_store; }

    // The parts, for tests and benchmarks.
    PaneView* left_pane() const { return m_left; }
    PaneView* right_pane() const { return m_right; }
    QScrollBar* scroll_bar() const { return m_scroll_bar; }
    QSplitter* splitter() const { return m_splitter; }
    // Paint events of the two panes so far.
    unsigned long pane_paints() const { return m_pane_paints; }
    // Where the cell of the record at an item position in a column (an index
    // into the store's columns), and where a column's title, are on the screen,
    // in global coordinates; null when not shown.
    QRect cell_on_screen(std::size_t position, std::size_t column) const;
    QRect title_on_screen(std::size_t column) const;

    // For the panes and their cells.
    QPalette display_palette() const; // the same whether the window is active, inactive or disabled
    QColor separator_color() const;
    int text_margin() const { return m_margin; }
    bool cursor_emphasis() const; // the container has the focus
    // Asks the container's owner to draw an owner-drawn cell (WM_DRAWITEM); false
    // when it left the drawing to the view.
    bool owner_draw(QPainter& painter, const QRect& cell, PRECORDCORE record, PFIELDINFO field) const;
    void wheel(QWheelEvent* event);
    void pane_painted() { ++m_pane_paints; }
    // Records came or went wholesale since the rows were last shown: their owner
    // has not yet brought them up to date (see PaneView::paintEvent).
    bool rows_unsettled() const { return m_rows_unsettled; }
    void rows_shown() { m_rows_unsettled = false; }

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    enum Dirty : unsigned {
        DirtyMetrics = 1u << 0, // font: row and title heights, margins
        DirtyColumns = 1u << 1,
        DirtyLayout = 1u << 2, // sizes, split bar, which columns each pane shows
        DirtyRows = 1u << 3,   // the window of rows, the scroll bar
        DirtyWidths = 1u << 4, // column widths start again from the titles
        DirtyAll = (1u << 5) - 1,
    };

    // RecordStoreObserver
    void records_inserted(std::size_t first, std::size_t count) override;
    void records_removed(std::size_t count) override;
    void records_reset() override;
    void records_invalidated() override;
    void records_reordered() override;
    void emphasis_changed(PRECORDCORE selected, PRECORDCORE cursored) override;
    void columns_changed() override;
    void info_changed() override;
    void scroll_changed(long offset) override;
    void geometry_changed() override;

    void changed(unsigned what);
    void attach();
    void sync();
    void apply_metrics();
    void apply_columns();
    void apply_layout();
    void apply_rows();
    void apply_widths(bool from_titles);
    void apply_scroll_bar();
    bool apply_horizontal_bars();
    void place_scroll_bar();
    void repaint_panes();
    int title_lines() const;

    void user_scrolled(int value);
    void split_moved(int position);

    HWND m_hwnd;
    container::RecordStore* m_store = nullptr;
    RecordWindowModel m_model;
    CellDelegate* m_delegate;
    QSplitter* m_splitter;
    PaneView* m_left;
    PaneView* m_right;
    QScrollBar* m_scroll_bar;

    unsigned m_dirty = DirtyAll;
    unsigned m_news = 0; // for readers (TableNews)
    bool m_sync_posted = false;
    bool m_syncing = false;
    bool m_updating = false; // setting the scroll bar and split bar from the store
    int m_margin = 3;
    std::vector<int> m_widths; // of the model's columns; they only grow
    unsigned long m_pane_paints = 0;
    bool m_rows_unsettled = true;
};

} // namespace pm::qt
