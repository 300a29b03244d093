// Following the record store: changes are gathered as dirty bits and applied by
// one sync, posted to the widget itself, so that a burst of store calls (a file
// of a million records inserted one by one) costs one refresh of the visible
// rows.
#include "container_view.h"

#include "accessible_register.h"
#include "container_cells.h"
#include "container_pane.h"
#include "cp437.h"
#include "own_mouse_input.h"
#include "painter_bridge.h"

#include "platform/container/container_input.h"
#include "platform/container/container_proc.h"
#include "platform/container/record_store.h"
#include "platform/wm/backend.h"

#include <pm/win.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>
#include <climits>

namespace pm::qt {

namespace {

// Registered once for the process, so event() can't take another event of Qt or the program for a
// sync.
const QEvent::Type sync_event = static_cast<QEvent::Type>(QEvent::registerEventType());

constexpr int split_handle_width = 4;
// The owner-drawn column's text keeps a margin of its own from the right edge.
constexpr int owner_margin = 10;

void set_no_focus(QWidget* w)
{
    w->setFocusPolicy(Qt::NoFocus);
}

} // namespace

// Both panes show the same model through the same delegate; what differs between them is which
// columns apply_layout hides. Nothing is read from the store yet, as attach() looks for it at the
// first sync.
ContainerView::ContainerView(HWND hwnd, QWidget* parent)
    : QWidget(parent), m_hwnd(hwnd), m_delegate(nullptr), m_splitter(new SplitPanes(this)),
      m_left(new PaneView(*this, m_splitter)), m_right(new PaneView(*this, m_splitter)),
      m_scroll_bar(new QScrollBar(Qt::Vertical, this))
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    // A child of the view, because setItemDelegate takes no ownership and two panes share it.
    m_delegate = new CellDelegate(*this, this);
    for (PaneView* pane : {m_left, m_right}) {
        pane->setModel(&m_model);
        pane->setItemDelegate(m_delegate);
    }
    m_splitter->addWidget(m_left);
    m_splitter->addWidget(m_right);
    // Dragging the split bar can make a pane narrow but not collapse it to nothing.
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setOpaqueResize(true);
    m_splitter->setHandleWidth(split_handle_width);
    // When the view is resized, the right pane takes the difference and the left one keeps its
    // width.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    set_no_focus(m_splitter);
    set_own_mouse_input(m_splitter->handle(1));
    set_no_focus(m_splitter->handle(1));
    // This signal and valueChanged below lead to posted input; m_updating tells the view's own
    // adjustments from the user's.
    QObject::connect(m_splitter, &QSplitter::splitterMoved, this, [this](int pos, int) { split_moved(pos); });

    set_no_focus(m_scroll_bar);
    m_scroll_bar->setContextMenuPolicy(Qt::NoContextMenu);
    set_own_mouse_input(m_scroll_bar);
    QObject::connect(m_scroll_bar, &QScrollBar::valueChanged, this, [this](int v) { user_scrolled(v); });
}

ContainerView::~ContainerView()
{
    // Otherwise the store would go on reporting changes to a destroyed view. The pointer is null
    // if no sync ever found a store.
    if (m_store)
        m_store->remove_observer(this);
}

// ---- What the panes ask ------------------------------------------------------------------

QPalette ContainerView::display_palette() const
{
    // The register keeps its look while a modal dialog disables its window.
    QPalette p = palette();
    p.setCurrentColorGroup(QPalette::Active);
    return p;
}

QColor ContainerView::separator_color() const
{
    return display_palette().color(QPalette::Mid);
}

bool ContainerView::cursor_emphasis() const
{
    // Asks the window manager's focus, not Qt's, since the container's window is what holds it.
    return WinQueryFocus(HWND_DESKTOP) == m_hwnd;
}

// Sends WM_DRAWITEM and waits for the answer: true means that the owner drew the cell, false that
// the delegate has to draw the text itself.
bool ContainerView::owner_draw(QPainter& painter, const QRect& cell, PRECORDCORE record, PFIELDINFO field) const
{
    HWND owner = WinQueryWindow(m_hwnd, QW_OWNER);
    if (!owner || owner == HWND_DESKTOP || owner == HWND_OBJECT)
        return false;
    const USHORT id = WinQueryWindowUShort(m_hwnd, QWS_ID);
    painter.save();
    // The item's own frame: origin at the lower-left corner of the cell.
    painter.translate(cell.topLeft());
    bool drawn = false;
    {
        // The bridge ends with this block, before the painter is restored. The presentation space,
        // the item and the record info are thus good only while the message is being handled.
        PaintBridge bridge(m_hwnd, painter, cell.height(), display_palette());
        CNRDRAWITEMINFO info{record, field};
        OWNERITEM item{};
        item.hwnd = m_hwnd;
        item.hps = bridge.hps();
        // Only selection and cursor reach the owner; the record's other attribute bits are masked
        // off.
        item.fsAttribute = record->flRecordAttr & (CRA_SELECTED | CRA_CURSORED);
        item.fsState = item.fsAttribute;
        // Relative to the cell, as the painter has been moved there: a cell of 120 by 18 pixels
        // gives {0, 0, 120, 18} wherever it stands in the pane.
        item.rclItem = RECTL{0, 0, cell.width(), cell.height()};
        item.idItem = id;
        item.hItem = reinterpret_cast<ULONG_PTR>(&info);
        drawn = WinSendMsg(owner, WM_DRAWITEM, MPFROMSHORT(id), MPFROMP(&item)) != nullptr;
    }
    painter.restore();
    return drawn;
}

// Gives the visible part of a cell in screen coordinates, or an empty rectangle. With first at
// 1000 and 30 rows in the model, position 1005 is row 5 and position 1030 is outside. The test for
// position < first has to precede the subtraction, which is unsigned and would wrap.
QRect ContainerView::cell_on_screen(std::size_t position, std::size_t column) const
{
    const std::size_t first = m_model.first();
    if (column >= m_model.columns().size() || position < first ||
        position - first >= static_cast<std::size_t>(m_model.rowCount()))
        return {};
    const int c = static_cast<int>(column);
    // A column is shown by one pane at most. If the right one hides it too, it is invisible and
    // has no place on the screen.
    PaneView* pane = m_left->isColumnHidden(c) ? m_right : m_left;
    if (pane->isColumnHidden(c) || !pane->isVisibleTo(this))
        return {};
    QWidget* port = pane->viewport();
    // Cut to the viewport, so a row half scrolled away yields the half that shows.
    const QRect cell = pane->visualRect(m_model.index(static_cast<int>(position - first), c)) & port->rect();
    return cell.isEmpty() ? QRect() : QRect(port->mapToGlobal(cell.topLeft()), cell.size());
}

// The counterpart of cell_on_screen for titles. It also gives an empty rectangle when the titles
// are hidden, which apply_layout does for a title height of 0.
QRect ContainerView::title_on_screen(std::size_t column) const
{
    if (column >= m_model.columns().size())
        return {};
    const int c = static_cast<int>(column);
    PaneView* pane = m_left->isColumnHidden(c) ? m_right : m_left;
    if (pane->isColumnHidden(c) || !pane->isVisibleTo(this) || !pane->titles()->isVisibleTo(this))
        return {};
    QWidget* port = pane->titles()->viewport();
    const QRect title =
        QRect(pane->titles()->sectionViewportPosition(c), 0, pane->titles()->sectionSize(c), port->height()) &
        port->rect();
    return title.isEmpty() ? QRect() : QRect(port->mapToGlobal(title.topLeft()), title.size());
}

// Scrolls nothing itself: the turn is posted to the container, and the view moves when the store
// reports a new offset. The event is accepted even without a vertical turn, so Qt doesn't hand it
// on to the parent widget.
void ContainerView::wheel(QWheelEvent* event)
{
    event->accept();
    if (const int turn = event->angleDelta().y())
        wm::post_pointer_input(m_hwnd, container::WM_CNRWHEEL, MPFROMLONG(turn), nullptr);
}

// ---- Qt events ---------------------------------------------------------------------------------

bool ContainerView::event(QEvent* event)
{
    if (event->type() == sync_event) {
        // Cleared before the sync, so that a change reported once m_syncing is off again, such as
        // while readers are told, can post the next event.
        m_sync_posted = false;
        sync();
        return true;
    }
    return QWidget::event(event);
}

void ContainerView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Applied at once instead of posted, so the panes already fit the new size when they are next
    // painted.
    m_dirty |= DirtyLayout | DirtyRows;
    sync();
}

void ContainerView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Another chance for attach() if the store did not exist at an earlier sync.
    sync();
}

void ContainerView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // Row height, margin, title height and text widths all derive from the font; the set of
        // columns does not.
        m_dirty |= DirtyMetrics | DirtyWidths | DirtyLayout | DirtyRows;
        sync();
    } else if (event->type() == QEvent::PaletteChange || event->type() == QEvent::EnabledChange) {
        // Colours are looked up at each painting, so nothing has to be measured or laid out again.
        repaint_panes();
    }
}

void ContainerView::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // The cursor's frame shows only with the focus, so it has to appear or vanish now.
    repaint_panes();
}

void ContainerView::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    repaint_panes();
}

// ---- The store's news ------------------------------------------------------------------------------

void ContainerView::records_inserted(std::size_t, std::size_t)
{
    m_news |= static_cast<unsigned>(TableNews::Count);
    // Makes the panes paint bare background while a parent window still waits for its WM_PAINT;
    // see PaneView::paintEvent.
    m_rows_unsettled = true;
    changed(DirtyRows);
}

// Unlike an insertion, this leaves m_rows_unsettled alone: the rows that remain were there before.
void ContainerView::records_removed(std::size_t)
{
    m_news |= static_cast<unsigned>(TableNews::Count);
    changed(DirtyRows);
}

void ContainerView::records_reset()
{
    // A new register: the widths start again from the titles.
    m_news |= static_cast<unsigned>(TableNews::Count);
    m_rows_unsettled = true;
    changed(DirtyRows | DirtyWidths);
}

void ContainerView::records_invalidated()
{
    m_news |= static_cast<unsigned>(TableNews::Content);
    changed(DirtyRows);
}

void ContainerView::records_reordered()
{
    m_news |= static_cast<unsigned>(TableNews::Content);
    changed(DirtyRows);
}

void ContainerView::emphasis_changed(PRECORDCORE, PRECORDCORE)
{
    m_news |= static_cast<unsigned>(TableNews::Cursor);
    // No dirty bit is needed, yet the call matters: a sync always repaints the panes and passes on
    // the news.
    changed(0);
}

void ContainerView::columns_changed()
{
    m_news |= static_cast<unsigned>(TableNews::Count);
    // Title lines, widths and the split between the panes all depend on the columns, so everything
    // that follows from them is redone.
    changed(DirtyColumns | DirtyMetrics | DirtyWidths | DirtyLayout | DirtyRows);
}

void ContainerView::info_changed()
{
    changed(DirtyLayout | DirtyRows);
}

void ContainerView::scroll_changed(long)
{
    changed(DirtyRows);
}

void ContainerView::geometry_changed()
{
    changed(DirtyLayout | DirtyRows);
}

// Gathers the bits and posts at most one event at a time: a thousand insertions in a row leave one
// sync in the queue. During a sync nothing is posted, because the store's calls are then usually
// answers to what the sync itself sets.
void ContainerView::changed(unsigned what)
{
    m_dirty |= what;
    if (m_syncing || m_sync_posted)
        return;
    m_sync_posted = true;
    QCoreApplication::postEvent(this, new QEvent(sync_event));
}

// ---- Sync ------------------------------------------------------------------------------------------------

void ContainerView::attach()
{
    // The store is made by the window's WM_CREATE, after this widget; until then
    // there is nothing to follow.
    container::RecordStore* store = container_store(m_hwnd);
    // Each sync comes through here, so an unchanged store must cost nothing and keep its dirty
    // bits.
    if (!store || store == m_store)
        return;
    if (m_store)
        m_store->remove_observer(this);
    m_store = store;
    m_store->add_observer(this);
    m_model.set_store(m_store);
    // Nothing of the new store has been applied yet, whatever was pending before.
    m_dirty = DirtyAll;
}

// The order matters: the metrics count the title lines of the model's columns, the layout needs
// the title height from the metrics, the widths measure the rows that apply_rows put into the
// window, and the horizontal bars depend on the widths. The scroll bar comes last, when the
// viewport's height is settled.
void ContainerView::sync()
{
    attach();
    // Resizing or store calls made below can lead back here; the nested call returns and leaves
    // its bits in m_dirty.
    if (!m_store || m_syncing)
        return;
    m_syncing = true;
    unsigned dirty = std::exchange(m_dirty, 0u);
    if (dirty & DirtyColumns)
        apply_columns();
    if (dirty & DirtyMetrics)
        apply_metrics();
    dirty |= std::exchange(m_dirty, 0u); // the store's answers to the new heights
    if (dirty & (DirtyLayout | DirtyColumns | DirtyMetrics))
        apply_layout();
    // Done whatever the bits say, so even an emphasis change brings the window of rows up to date.
    apply_rows();
    apply_widths((dirty & DirtyWidths) != 0);
    if (apply_horizontal_bars()) {
        // The rows above the bars are fewer or more now.
        apply_rows();
        // Rows that have just come into view may need wider columns; passing false keeps the
        // widths found above.
        apply_widths(false);
    }
    apply_scroll_bar();
    // Drops the bits that calls made during this sync have raised since the exchange above, so
    // they don't linger into the next one.
    m_dirty = 0;
    m_syncing = false;
    repaint_panes();
    // Told last, when model and layout already show the new state. The exchange empties m_news, so
    // the same news isn't told twice.
    tell_readers(this, std::exchange(m_news, 0u));
}

// The greatest number of lines in a title: one '\n' makes two lines. It is at least 1, even
// without columns or text.
int ContainerView::title_lines() const
{
    int lines = 1;
    for (PFIELDINFO f : m_model.columns()) {
        const QString t = title_text(*f);
        lines = std::max(lines, static_cast<int>(t.count(QLatin1Char('\n'))) + 1);
    }
    return lines;
}

void ContainerView::apply_metrics()
{
    const QFontMetrics fm(font());
    m_margin = std::max(2, fm.averageCharWidth() / 2 + 1);
    const int row_height = fm.height() + 2;
    // The title lines, a pixel above them and the separator line below.
    const int title_height = title_lines() * fm.height() + 4;
    for (PaneView* pane : {m_left, m_right})
        pane->verticalHeader()->setDefaultSectionSize(row_height);
    m_store->set_row_height(row_height);
    m_store->set_title_height(title_height);
}

void ContainerView::apply_columns()
{
    std::vector<PFIELDINFO> columns(m_store->columns().begin(), m_store->columns().end());
    m_model.set_columns(std::move(columns));
    // The model's reset made the headers forget their widths. A zero here differs from any
    // measured width, so apply_widths sets each column again.
    m_widths.assign(m_model.columns().size(), 0);
}

void ContainerView::apply_layout()
{
    const int title_height = static_cast<int>(m_store->title_height());
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_scroll_bar);
    const int w = width(), h = height();
    place_scroll_bar();
    // The panes take the full height but leave a strip at the right for the vertical scroll bar.
    m_splitter->setGeometry(0, 0, std::max(0, w - bar), h);

    // Which pane shows which column: the left one up to pFieldInfoLast.
    const CNRINFO& info = m_store->info();
    const std::vector<PFIELDINFO>& columns = m_model.columns();
    // Without a pFieldInfoLast, or with one that is not among the columns, the left pane gets them
    // all. If it names the third of five columns, last_left is 2: columns 0 to 2 go left, 3 and 4
    // right.
    long last_left = static_cast<long>(columns.size()) - 1;
    if (info.pFieldInfoLast) {
        auto it = std::find(columns.begin(), columns.end(), info.pFieldInfoLast);
        if (it != columns.end())
            last_left = static_cast<long>(it - columns.begin());
    }
    // Naming the last column leaves nothing for a right pane, so there is no split.
    const bool split = info.pFieldInfoLast && last_left + 1 < static_cast<long>(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const bool invisible = (columns[i]->flData & CFA_INVISIBLE) != 0;
        const bool left = static_cast<long>(i) <= last_left;
        // Columns are hidden, not removed, so a column has the same number in both panes and in
        // the model.
        m_left->setColumnHidden(static_cast<int>(i), invisible || !left);
        m_right->setColumnHidden(static_cast<int>(i), invisible || left);
    }
    for (PaneView* pane : {m_left, m_right}) {
        pane->titles()->setVisible(title_height > 0);
        pane->titles()->setFixedHeight(title_height);
    }

    // Keeps split_moved from posting the view's own adjustments as if the user had dragged the
    // bar.
    m_updating = true;
    m_right->setVisible(split);
    // While the user drags the split bar, it shows where the pointer is; the
    // store catches up as the window manager takes the moves.
    if (split && !is_held(m_splitter->handle(1))) {
        const int available = m_splitter->width() - m_splitter->handleWidth();
        // Each pane needs a pixel, and below 2 the range given to clamp would be reversed. With
        // 400 pixels available, a split position of 0 becomes 1 and one of 900 becomes 399.
        if (available >= 2) {
            const int left = std::clamp(static_cast<int>(info.xVertSplitbar), 1, available - 1);
            m_splitter->setSizes({left, available - left});
        }
    }
    m_updating = false;
}

// Turns the pixel offset into a first record and a remainder. With rows of 18 pixels, an offset of
// 100 and 200 pixels to fill, first is 5 and sub is 10, and (200 + 10 + 17) / 18 gives 12 rows,
// the last one possibly cut off.
void ContainerView::apply_rows()
{
    // Avoids dividing by zero if the store has no row height yet.
    const long row_height = std::max(1L, m_store->row_height());
    const long offset = m_store->scroll_offset();
    const std::size_t first = static_cast<std::size_t>(offset / row_height);
    const int sub = static_cast<int>(offset % row_height);
    // The larger of the two heights, so that no strip stays empty while the store and the pane
    // disagree.
    const long shown = std::max<long>(m_store->viewport_height(), m_left->viewport()->height());
    const std::size_t fit = static_cast<std::size_t>((shown + sub + row_height - 1) / row_height);
    // An offset beyond the last record leaves no rows instead of wrapping around.
    const std::size_t left = m_store->size() > first ? m_store->size() - first : 0;
    m_model.set_window(first, static_cast<int>(std::min(fit, left)));
    for (PaneView* pane : {m_left, m_right})
        pane->set_row_offset(sub);
}

// With from_titles the widths start over; otherwise columns only grow. A column 80 pixels wide
// stays so when the rows now visible need 60, and becomes 95 when one needs that, so columns don't
// jump back and forth while scrolling.
void ContainerView::apply_widths(bool from_titles)
{
    const std::vector<PFIELDINFO>& columns = m_model.columns();
    if (m_widths.size() != columns.size())
        m_widths.assign(columns.size(), 0);
    const QFontMetrics fm(font());
    std::vector<int> wanted(columns.size(), 0);
    for (std::size_t c = 0; c < columns.size(); ++c) {
        int w = from_titles ? 0 : m_widths[c];
        for (const QString& line : title_text(*columns[c]).split(QLatin1Char('\n')))
            w = std::max(w, fm.horizontalAdvance(line) + 2 * m_margin);
        // The rows on the screen: a column is as wide as the widest content seen.
        const int extra = (columns[c]->flData & CFA_OWNER) ? owner_margin : 0;
        // Only the rows in the window are measured, which keeps the cost independent of the size
        // of the register.
        for (int row = 0; row < m_model.rowCount(); ++row)
            w = std::max(w,
                fm.horizontalAdvance(from_cp437(cell_text(m_model.record(row), *columns[c]))) + 2 * m_margin + extra);
        wanted[c] = w;
    }
    for (std::size_t c = 0; c < columns.size(); ++c) {
        // Setting a width makes Qt lay the pane out again, so unchanged columns are passed over.
        if (wanted[c] == m_widths[c])
            continue;
        m_widths[c] = wanted[c];
        // The pane that hides the column gets the width too, ready for a split that moves the
        // column over.
        for (PaneView* pane : {m_left, m_right})
            pane->setColumnWidth(static_cast<int>(c), wanted[c]);
    }
}

void ContainerView::place_scroll_bar()
{
    // Beside the rows: below the titles, above the horizontal scroll bars.
    const int top = static_cast<int>(m_store->title_height());
    const int bottom = static_cast<int>(m_store->bottom_margin());
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_scroll_bar);
    // In a view 400 pixels high with titles of 36 and a bottom margin of 16, the bar starts at 36
    // and is 348 high. A view too low for both gets height 0, not a negative one.
    m_scroll_bar->setGeometry(width() - bar, top, bar, std::max(0, height() - top - bottom));
}

// A pane whose columns are wider than itself gets a horizontal scroll bar, and
// then so does the other, so that the rows of both stand level. The record
// store learns the bars' height: its viewport is the part above them.
bool ContainerView::apply_horizontal_bars()
{
    bool needed = false;
    // A hidden right pane doesn't count, whatever width its columns have.
    for (PaneView* pane : {m_left, m_right})
        if (pane->isVisibleTo(this) && pane->columns_width() > pane->width())
            needed = true;
    for (PaneView* pane : {m_left, m_right})
        pane->set_horizontal_bar(needed);
    const long margin =
        needed ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_left->horizontalScrollBar()) : 0;
    // True is returned only when the margin changes, which tells sync to apply rows and widths
    // once more.
    if (margin == m_store->bottom_margin())
        return false;
    m_store->set_bottom_margin(margin);
    place_scroll_bar();
    return true;
}

void ContainerView::apply_scroll_bar()
{
    // Qt's scroll bar counts in int, so a longer register is capped at INT_MAX pixels.
    const long max = std::min<long>(m_store->max_scroll_offset(), INT_MAX);
    // The calls below can emit valueChanged, which user_scrolled would otherwise post as input
    // from the user.
    m_updating = true;
    m_scroll_bar->setRange(0, static_cast<int>(max));
    m_scroll_bar->setPageStep(static_cast<int>(std::max(1L, m_store->viewport_height())));
    m_scroll_bar->setSingleStep(static_cast<int>(m_store->row_height()));
    // While the user holds the slider, it stays under the pointer, and the store catches up with
    // the posted scrolls.
    if (!m_scroll_bar->isSliderDown()) // as the split bar
        m_scroll_bar->setValue(static_cast<int>(std::min<long>(m_store->scroll_offset(), max)));
    m_scroll_bar->setEnabled(max > 0);
    m_updating = false;
}

// Updates the viewports, since that is where the rows and titles are drawn. Qt merges the requests
// and paints later, so repeated calls are cheap.
void ContainerView::repaint_panes()
{
    for (PaneView* pane : {m_left, m_right}) {
        pane->viewport()->update();
        pane->titles()->viewport()->update();
    }
}

// ---- The user's scroll bar and split bar ----------------------------------------------------------------

// Both go to the window manager as input, in their turn behind the keys and
// clicks before them; the view follows the store when it has taken them.

void ContainerView::user_scrolled(int value)
{
    if (m_updating)
        return;
    wm::post_pointer_input(m_hwnd, container::WM_CNRSCROLLTO, MPFROMLONG(value), nullptr);
}

// The position is the left pane's width in pixels, counted as apply_layout counts xVertSplitbar.
void ContainerView::split_moved(int position)
{
    if (m_updating)
        return;
    wm::post_pointer_input(m_hwnd, container::WM_CNRSPLITBAR, MPFROMLONG(position), nullptr);
}

} // namespace pm::qt
