// Drawing of the titles, the cells and the cursor of one split window.
#include "container_pane.h"

#include "container_cells.h"
#include "container_model.h"
#include "container_view.h"
#include "cp437.h"
#include "own_mouse_input.h"

#include "platform/container/record_store.h"

#include <pm/container.h>
#include <pm/win.h>

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <cstdlib>

namespace pm::qt {

namespace {

const RecordWindowModel* window_model(const QAbstractItemModel* model)
{
    return static_cast<const RecordWindowModel*>(model);
}

} // namespace

// ---- Titles ----------------------------------------------------------------------

TitleHeader::TitleHeader(ContainerView& view, QWidget* parent) : QHeaderView(Qt::Horizontal, parent), m_view(view)
{
    setSectionResizeMode(QHeaderView::Fixed);
    setSectionsClickable(false);
    setSectionsMovable(false);
    setHighlightSections(false);
    setMinimumSectionSize(1);
    setFocusPolicy(Qt::NoFocus);
    setContextMenuPolicy(Qt::NoContextMenu);
}

void TitleHeader::paintEvent(QPaintEvent* event)
{
    // The sections alone, on the view's background: no style frame, and nothing
    // drawn beyond the last column.
    QPainter painter(viewport());
    const QPalette palette = m_view.display_palette();
    painter.fillRect(event->rect(), palette.color(QPalette::Base));
    for (int logical = 0; logical < count(); ++logical) {
        if (isSectionHidden(logical))
            continue;
        const QRect rect(sectionViewportPosition(logical), 0, sectionSize(logical), viewport()->height());
        if (!rect.intersects(event->rect()))
            continue;
        painter.save();
        paintSection(&painter, rect, logical);
        painter.restore();
    }
}

void TitleHeader::paintSection(QPainter* painter, const QRect& rect, int logical) const
{
    PFIELDINFO field = window_model(model())->field(logical);
    if (!field)
        return;
    const QPalette palette = m_view.display_palette();
    const int margin = m_view.text_margin();
    painter->setClipRect(rect);
    painter->setPen(palette.color(QPalette::Text));
    painter->drawText(rect.adjusted(margin, 1, -margin, -2), int(field_alignment(field->flTitle)), title_text(*field));
    painter->setPen(m_view.separator_color());
    if ((field->flData | field->flTitle) & CFA_HORZSEPARATOR)
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    if (field->flData & CFA_SEPARATOR)
        painter->drawLine(rect.topRight(), rect.bottomRight());
}

void TitleHeader::wheelEvent(QWheelEvent* event)
{
    m_view.wheel(event); // the titles stay put; the rows scroll
}

// ---- Cells -----------------------------------------------------------------------------

CellDelegate::CellDelegate(ContainerView& view, QObject* parent) : QStyledItemDelegate(parent), m_view(view)
{ }

void CellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const RecordWindowModel* model = window_model(index.model());
    PRECORDCORE record = model->record(index.row());
    PFIELDINFO field = model->field(index.column());
    if (!record || !field)
        return;
    const QRect cell = option.rect;
    const QPalette palette = m_view.display_palette();
    const bool selected = (record->flRecordAttr & CRA_SELECTED) != 0;
    painter->save();
    painter->setClipRect(cell);
    // An owner that draws the cell draws its selection emphasis too.
    painter->fillRect(cell, palette.color(QPalette::Base));
    bool drawn = (field->flData & CFA_OWNER) && m_view.owner_draw(*painter, cell, record, field);
    if (!drawn) {
        if (selected)
            painter->fillRect(cell, palette.color(QPalette::Highlight));
        const int margin = m_view.text_margin();
        painter->setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(cell.adjusted(margin, 0, -margin, 0),
            int(field_alignment(field->flData)) | Qt::TextSingleLine, from_cp437(cell_text(record, *field)));
    }
    if (field->flData & CFA_SEPARATOR) {
        painter->setPen(m_view.separator_color());
        painter->drawLine(cell.topRight(), cell.bottomRight());
    }
    painter->restore();
}

// ---- The split bar ---------------------------------------------------------------------------

namespace {

class SplitBar final : public QSplitterHandle {
public:
    SplitBar(Qt::Orientation orientation, QSplitter* parent) : QSplitterHandle(orientation, parent) { }

    bool held() const { return m_held; }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            m_held = true;
        QSplitterHandle::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            m_held = false;
        QSplitterHandle::mouseReleaseEvent(event);
    }
    void hideEvent(QHideEvent* event) override
    {
        m_held = false;
        QSplitterHandle::hideEvent(event);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRect r = rect();
        painter.fillRect(r, palette().color(QPalette::Button));
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.drawLine(r.topRight(), r.bottomRight());
    }

private:
    bool m_held = false;
};

} // namespace

bool is_held(const QSplitterHandle* handle)
{
    auto* bar = dynamic_cast<const SplitBar*>(handle);
    return bar && bar->held();
}

SplitPanes::SplitPanes(QWidget* parent) : QSplitter(Qt::Horizontal, parent)
{ }

QSplitterHandle* SplitPanes::createHandle()
{
    return new SplitBar(orientation(), this);
}

// ---- The pane -------------------------------------------------------------------------------

PaneView::PaneView(ContainerView& view, QWidget* parent)
    : QTableView(parent), m_view(view), m_titles(new TitleHeader(view, this))
{
    setHorizontalHeader(m_titles);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    setFrameShape(QFrame::NoFrame);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setAutoScroll(false);
    setDragEnabled(false);
    setMouseTracking(false);
    setFocusPolicy(Qt::NoFocus);
    setContextMenuPolicy(Qt::NoContextMenu);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The horizontal scroll bar is Qt's own: it takes the mouse itself and
    // never the focus, and moves this pane's columns and titles alone.
    horizontalScrollBar()->setFocusPolicy(Qt::NoFocus);
    horizontalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    set_own_mouse_input(horizontalScrollBar());
    setMinimumWidth(1);
}

void PaneView::set_row_offset(int pixels)
{
    // The ranges must know the rows that were just added or removed.
    updateGeometries();
    verticalScrollBar()->setValue(pixels);
}

void PaneView::set_horizontal_bar(bool on)
{
    const Qt::ScrollBarPolicy policy = on ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    if (horizontalScrollBarPolicy() != policy)
        setHorizontalScrollBarPolicy(policy);
    if (!on)
        horizontalScrollBar()->setValue(0);
}

int PaneView::columns_width() const
{
    return horizontalHeader()->length();
}

namespace {

// True while a window the view lies in waits for its WM_PAINT. The owner of a
// register view brings its records up to date when it paints (sorts them,
// carries the balances), and a window system paints a parent before its
// children; so rows just inserted or replaced are not shown before that, only
// the background. (Other changes are shown at once, so nothing flickers.)
bool parent_paint_pending(HWND hwnd)
{
    for (HWND w = WinQueryWindow(hwnd, QW_PARENT); w && w != HWND_DESKTOP; w = WinQueryWindow(w, QW_PARENT))
        if (WinIsWindowVisible(w) && WinQueryUpdateRect(w, nullptr))
            return true;
    return false;
}

} // namespace

void PaneView::paintEvent(QPaintEvent* event)
{
    if (m_view.rows_unsettled() && parent_paint_pending(m_view.hwnd())) {
        QPainter painter(viewport());
        painter.fillRect(event->rect(), m_view.display_palette().color(QPalette::Base));
        // Once the parent has painted: the rows as they are then.
        QTimer::singleShot(0, viewport(), [viewport = viewport()] { viewport->update(); });
        return;
    }
    m_view.rows_shown();
    QTableView::paintEvent(event);
    paint_cursor();
    m_view.pane_painted();
}

void PaneView::paint_cursor()
{
    const container::RecordStore* store = m_view.store();
    if (!store || !m_view.cursor_emphasis() || !store->cursored())
        return;
    const RecordWindowModel* model = window_model(this->model());
    const long p = store->position_of(store->cursored());
    if (p < 0 || static_cast<std::size_t>(p) < model->first())
        return;
    const std::size_t row = static_cast<std::size_t>(p) - model->first();
    if (row >= static_cast<std::size_t>(model->rowCount()))
        return;
    const int y = rowViewportPosition(static_cast<int>(row));
    const int width = std::min(viewport()->width(), horizontalHeader()->length() - horizontalOffset());
    if (width <= 0)
        return;
    const QRect rect(0, y, width, rowHeight(static_cast<int>(row)));
    const QPalette palette = m_view.display_palette();
    const bool selected = (store->cursored()->flRecordAttr & CRA_SELECTED) != 0;
    QPainter painter(viewport());
    painter.setPen(QPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text), 1, Qt::DotLine));
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
}

void PaneView::wheelEvent(QWheelEvent* event)
{
    // A sideways swipe or tilt, or Shift with the wheel, moves this pane's
    // columns when they do not fit; everything else scrolls the rows.
    QPoint delta = event->angleDelta();
    if ((event->modifiers() & Qt::ShiftModifier) && delta.x() == 0)
        delta = QPoint(delta.y(), 0);
    if (std::abs(delta.x()) <= std::abs(delta.y())) {
        m_view.wheel(event);
        return;
    }
    event->accept();
    if (horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOn)
        return;
    const int per_notch = 4 * fontMetrics().averageCharWidth();
    QScrollBar* bar = horizontalScrollBar();
    bar->setValue(bar->value() - delta.x() * per_notch / QWheelEvent::DefaultDeltasPerStep);
}

} // namespace pm::qt
