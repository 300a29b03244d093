// The container's view on the Qt half: what the cells and titles show, that the
// screen agrees with the store's geometry, the scroll bar, the wheel, the split
// bar, owner drawing, and input from real Qt events reaching the container.
#include "tests/container_view/view_fixture.h"

#include "platform/qt/container_cells.h"
#include "platform/qt/container_model.h"
#include "platform/qt/container_pane.h"
#include "platform/qt/cp437.h"
#include "platform/qt/qt_backend.h"
#include "resources/quorvell_ids.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>
#include <QWheelEvent>

namespace view_tests {
namespace {

using pm::qt::ContainerView;
using pm::qt::PaneView;
using pm::qt::RecordWindowModel;

// The cast is unchecked: it holds as long as the pane shows a RecordWindowModel directly, with no
// proxy model between them.
const RecordWindowModel& model_of(const PaneView* pane)
{
    return *static_cast<const RecordWindowModel*>(pane->model());
}

// The rectangle CM_QUERYRECORDRECT gives, as Qt's rectangle of the view.
QRect queried_rect(HWND cnr, PRECORDCORE record, bool right)
{
    RECTL r{};
    QUERYRECORDRECT q{};
    q.cb = sizeof q;
    q.pRecord = record;
    q.fRightSplitWindow = right;
    q.fsExtent = CMA_TEXT;
    EXPECT_TRUE(WinSendMsg(cnr, CM_QUERYRECORDRECT, MPFROMP(&r), MPFROMP(&q)));
    SWP swp{};
    WinQueryWindowPos(cnr, &swp);
    // Presentation Manager counts y upwards from the bottom edge and Qt downwards from the top, so
    // the top is the window's height less yTop. With a height of 260, yTop 200 and yBottom 184,
    // the row starts at 60 and is 16 high.
    return QRect(r.xLeft, swp.cy - r.yTop, r.xRight - r.xLeft, r.yTop - r.yBottom);
}

// Asks the container and not the splitter, so a test can tell a move the container has taken from
// one that is visible only in the widgets.
LONG split_bar(HWND cnr)
{
    CNRINFO info{};
    WinSendMsg(cnr, CM_QUERYCNRINFO, MPFROMP(&info), MPFROMSHORT(sizeof info));
    return info.xVertSplitbar;
}

// Pure green passes; white fails, because its red and blue are high as well. The limits leave some
// room around the exact colour.
bool is_green(QColor c)
{
    return c.green() > 200 && c.red() < 60 && c.blue() < 60;
}

bool is_blue(QColor c)
{
    return c.blue() > 200 && c.red() < 60 && c.green() < 60;
}

// Lightness runs from 0 for black to 255 for white, so black text counts and a middle grey of 128
// does not.
bool is_dark(QColor c)
{
    return c.lightness() < 110;
}

class ContainerViewTest : public ViewSession { };

} // namespace

// Needs no window or session: the store alone allocates the record, and cell_text is called on it
// directly. The store has to know the record's size for the cases beyond its end.
TEST(ContainerCells, TextsOfStringsDatesAndNumbersAndNothingBeyondTheRecord)
{
    pm::container::RecordStore store;
    struct Rec {
        MINIRECORDCORE rc;
        PSZ text;
        CDATE date;
        ULONG number;
    };
    // The first argument counts only the bytes after the MINIRECORDCORE, the same convention
    // CM_ALLOCRECORD has in the fixture.
    auto* r = reinterpret_cast<Rec*>(store.allocate_records(sizeof(Rec) - sizeof(MINIRECORDCORE), 1));
    ASSERT_NE(r, nullptr);
    CHAR text[] = "Caf\x82";
    r->text = text;
    // CDATE holds the day first, then the month, while the text puts the month first: 5, 12, 2026
    // becomes 12/5/2026. The year is printed as stored, so the fixture's 26 stays two digits.
    r->date = CDATE{5, 12, 2026};
    r->number = 4711;
    FIELDINFO f{};
    struct Case {
        ULONG flData;
        ULONG offset;
        std::string expected;
    };
    // The offsets sizeof(Rec) + 64 and 4096 lie past the allocated record, and the text must come
    // back empty without the memory there being read. A bitmap column has no text either, though
    // its offset is valid.
    const Case cases[] = {
        {CFA_STRING, offsetof(Rec, text), "Caf\x82"},
        {CFA_STRING | CFA_OWNER, offsetof(Rec, text), "Caf\x82"},
        {CFA_DATE, offsetof(Rec, date), "12/5/2026"},
        {CFA_ULONG, offsetof(Rec, number), "4711"},
        {CFA_STRING, sizeof(Rec) + 64, ""}, // a member the record does not have
        {CFA_DATE, 4096, ""},
        {CFA_BITMAPORICON, offsetof(Rec, text), ""},
    };
    for (const Case& c : cases) {
        f.flData = c.flData;
        f.offStruct = c.offset;
        EXPECT_EQ(pm::qt::cell_text(&r->rc, f), c.expected) << c.flData << " at " << c.offset;
    }
    // A member inside the record may still hold a null string pointer; that shows as an empty
    // cell.
    r->text = nullptr;
    f.flData = CFA_STRING;
    f.offStruct = offsetof(Rec, text);
    EXPECT_EQ(pm::qt::cell_text(&r->rc, f), "");
    // cell_text hands on the bytes in code page 437, where 0x82 is an e with an acute accent;
    // turning them into Unicode is a separate step.
    EXPECT_EQ(pm::qt::from_cp437(std::string("Caf\x82")), QString::fromUtf8("Caf\u00e9"));
}

TEST_F(ContainerViewTest, CellsAndTitlesShowTheFieldsInTheirPanes)
{
    add(3);
    settle();
    ContainerView* v = view();
    // The model offers all three columns, including the one that the left pane hides, so a single
    // model is enough to check every cell's text.
    const RecordWindowModel& model = model_of(v->left_pane());
    ASSERT_EQ(model.columnCount(), 3);
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.data(model.index(1, 0), Qt::DisplayRole).toString(), QStringLiteral("Entry 1"));
    // Record 1 has day 15 + 1, written without leading zeros.
    EXPECT_EQ(model.data(model.index(1, 1), Qt::DisplayRole).toString(), QStringLiteral("3/16/26"));
    EXPECT_EQ(model.data(model.index(2, 2), Qt::DisplayRole).toString(), QStringLiteral("$2.00"));
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Check\nNumber"));
    // The mask drops the vertical part of the alignment, which this test leaves open.
    EXPECT_EQ(
        model.headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
        Qt::AlignHCenter);
    EXPECT_EQ(model.data(model.index(0, 1), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
        Qt::AlignRight);
    EXPECT_EQ(model.data(model.index(0, 0), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
        Qt::AlignLeft);
    // The left pane up to the last left column, the right pane after it.
    EXPECT_FALSE(v->left_pane()->isColumnHidden(0));
    EXPECT_FALSE(v->left_pane()->isColumnHidden(1));
    EXPECT_TRUE(v->left_pane()->isColumnHidden(2));
    EXPECT_TRUE(v->right_pane()->isColumnHidden(0));
    EXPECT_TRUE(v->right_pane()->isColumnHidden(1));
    EXPECT_FALSE(v->right_pane()->isColumnHidden(2));
    EXPECT_TRUE(v->right_pane()->isVisible());
    // Each column is as wide as its widest title line or content.
    const QFontMetrics fm(v->font());
    EXPECT_GE(v->left_pane()->columnWidth(0), fm.horizontalAdvance(QStringLiteral("Number")));
    EXPECT_GE(v->left_pane()->columnWidth(0), fm.horizontalAdvance(QStringLiteral("Entry 2")));
    // The upper limit catches a width that is padded too generously or still fits some other,
    // longer text; the two checks before it only catch one that is too narrow.
    EXPECT_LT(
        v->left_pane()->columnWidth(0), fm.horizontalAdvance(QStringLiteral("Number")) + 4 * fm.averageCharWidth());
    // A longer text that comes into view widens its column.
    const int before = v->left_pane()->columnWidth(0);
    // The new record is number 3, so its text ends in 3. The width is taken beforehand to show
    // that the column really grew.
    add(1, "A much longer description than before");
    settle();
    EXPECT_GE(v->left_pane()->columnWidth(0),
        fm.horizontalAdvance(QStringLiteral("A much longer description than before 3")));
    EXPECT_GT(v->left_pane()->columnWidth(0), before);
}

TEST_F(ContainerViewTest, WithoutALastLeftColumnOnePaneShowsEverything)
{
    add(2);
    CNRINFO info{};
    info.cb = sizeof info;
    // A null pFieldInfoLast together with its flag means that there is no split. Only the flagged
    // member is applied, so the zeros in the rest of info change nothing.
    info.pFieldInfoLast = nullptr;
    WinSendMsg(cnr, CM_SETCNRINFO, MPFROMP(&info), MPFROMLONG(CMA_PFIELDINFOLAST));
    settle();
    ContainerView* v = view();
    EXPECT_FALSE(v->right_pane()->isVisible());
    for (int c = 0; c < 3; ++c)
        EXPECT_FALSE(v->left_pane()->isColumnHidden(c)) << c;
}

TEST_F(ContainerViewTest, RowsOnTheScreenStandWhereTheStoreSaysAtEveryScrollOffset)
{
    add(60);
    settle();
    ContainerView* v = view();
    const QFontMetrics fm(v->font());
    // A row is one line of text and two more pixels; the titles need at least two lines because
    // the fixture's titles contain a line break.
    EXPECT_EQ(store().row_height(), fm.height() + 2);
    EXPECT_GE(store().title_height(), 2 * fm.height());
    // The titles take what the store says they take.
    EXPECT_EQ(v->left_pane()->horizontalHeader()->height(), store().title_height());
    EXPECT_EQ(v->left_pane()->viewport()->mapTo(v, QPoint(0, 0)).y(), store().title_height());
    // The distances cover the top, a cut first row, a whole number of rows plus a rest, and a
    // distance far past the end, which must stop at the last offset.
    for (LONG scroll : {0L, 7L, 3 * store().row_height() + 5, 1000000L}) {
        WinSendMsg(cnr, CM_SCROLLWINDOW, MPFROMSHORT(CMA_VERTICAL), MPFROMLONG(scroll));
        settle();
        int shown = 0;
        for (TestRecord* r : records) {
            for (bool right : {false, true}) {
                const QRect on_screen = row_on_screen(&r->rc, right);
                const QRect queried = queried_rect(cnr, &r->rc, right);
                // A record without a row in the model has no place on the screen. The container
                // must agree by putting its rectangle wholly above the titles' lower edge or below
                // the view.
                if (on_screen.isNull()) {
                    // Not in the window of rows: then not in the viewport either.
                    EXPECT_TRUE(queried.bottom() < store().title_height() || queried.top() >= v->height())
                        << "scroll " << scroll;
                    continue;
                }
                ++shown;
                EXPECT_EQ(on_screen.top(), queried.top()) << "scroll " << scroll;
                EXPECT_EQ(on_screen.height(), queried.height()) << "scroll " << scroll;
            }
        }
        // Without this the loop could pass with every record off the screen and no position
        // compared.
        EXPECT_GT(shown, 0) << "scroll " << scroll;
        // CM_SCROLLWINDOW moves by a distance and not to a position, so the view goes back to the
        // top here. Otherwise the next round would add its distance to this one.
        WinSendMsg(cnr, CM_SCROLLWINDOW, MPFROMSHORT(CMA_VERTICAL), MPFROMLONG(-2000000));
    }
}

TEST_F(ContainerViewTest, AClickOnARowOnTheScreenSelectsThatRecord)
{
    add(40);
    // Two rows and six pixels: record 2 is cut at the top and record 3 is the first whole one. An
    // error that ignores the partial row would select a neighbour.
    WinSendMsg(cnr, CM_SCROLLWINDOW, MPFROMSHORT(CMA_VERTICAL), MPFROMLONG(2 * store().row_height() + 6));
    settle();
    struct Case {
        int record;
        bool right;
        int dy; // from the row's top
    };
    // The cases press on the first pixel row, the second, the last (dy -1) and one inside, because
    // mistakes by one pixel show at the edges. Both panes are used, since either must find the
    // same record.
    const Case cases[] = {{3, false, 1}, {4, true, 0}, {5, false, -1}, {9, true, 5}};
    for (const Case& c : cases) {
        const QRect row = row_on_screen(&records[c.record]->rc, c.right);
        ASSERT_FALSE(row.isNull()) << c.record;
        const int y = c.dy >= 0 ? row.top() + c.dy : row.bottom();
        QTest::mouseClick(c.right ? view()->right_pane()->viewport() : view()->left_pane()->viewport(), Qt::LeftButton,
            {}, in_viewport(QPoint(row.left() + 20, y), c.right));
        // The click only queues input, so the selection appears once the loop has run; checking at
        // once would fail.
        ASSERT_TRUE(pump_until([&] { return store().selected() == &records[c.record]->rc; })) << c.record;
        EXPECT_EQ(store().cursored(), &records[c.record]->rc);
    }
    EXPECT_TRUE(notifications.empty());
}

TEST_F(ContainerViewTest, ADoubleClickGivesEnterAndARightClickTheContextMenuRequest)
{
    add(5);
    // Starting with record 0 selected shows that the double-click on record 2 moves the selection.
    select(&records[0]->rc);
    settle();
    const QRect row = row_on_screen(&records[2]->rc);
    // As the pointer gives it: a click, then the second press as a double-click.
    QTest::mouseClick(view()->left_pane()->viewport(), Qt::LeftButton, {}, in_viewport(row.center()));
    QTest::mouseDClick(view()->left_pane()->viewport(), Qt::LeftButton, {}, in_viewport(row.center()));
    QTest::mouseRelease(view()->left_pane()->viewport(), Qt::LeftButton, {}, in_viewport(row.center()));
    ASSERT_TRUE(pump_until([&] { return !notifications.empty(); }));
    EXPECT_EQ(notifications[0].code, CN_ENTER);
    EXPECT_EQ(notifications[0].record, &records[2]->rc);
    notifications.clear();
    const QRect other = row_on_screen(&records[4]->rc, true);
    QTest::mouseClick(view()->right_pane()->viewport(), Qt::RightButton, {}, in_viewport(other.center(), true));
    ASSERT_TRUE(pump_until([&] { return !notifications.empty(); }));
    // The wait ends at the first notification. Settling afterwards lets a surplus one arrive
    // before the count is checked.
    settle();
    ASSERT_EQ(notifications.size(), 1u);
    EXPECT_EQ(notifications[0].code, CN_CONTEXTMENU);
    EXPECT_EQ(notifications[0].record, &records[4]->rc);
    EXPECT_EQ(store().selected(), &records[2]->rc); // the owner chooses whether to select it
}

TEST_F(ContainerViewTest, KeysOnTheViewMoveTheCursorAndAskForTheContextMenu)
{
    add(30);
    select(&records[10]->rc);
    settle();
    // Keys go to the widget that has the focus, as from a real keyboard; the view itself stands in
    // when Qt reports none.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : view();
    QTest::keyClick(target, Qt::Key_Down);
    QTest::keyClick(target, Qt::Key_Down);
    // Two steps down from record 10 must end on 12, so neither key may be lost or taken twice.
    ASSERT_TRUE(pump_until([&] { return store().cursored() == &records[12]->rc; }));
    QTest::keyClick(target, Qt::Key_Home);
    ASSERT_TRUE(pump_until([&] { return store().cursored() == &records[0]->rc; }));
    EXPECT_EQ(store().selected(), &records[0]->rc);
    // The Menu key and Shift+F10 are two ways to the same request, so two CN_CONTEXTMENU come
    // before the CN_ENTER of Return, each for the record Home left the cursor on.
    QTest::keyClick(target, Qt::Key_Menu);
    QTest::keyClick(target, Qt::Key_F10, Qt::ShiftModifier);
    QTest::keyClick(target, Qt::Key_Return);
    ASSERT_TRUE(pump_until([&] { return notifications.size() == 3; }));
    EXPECT_EQ(notifications[0].code, CN_CONTEXTMENU);
    EXPECT_EQ(notifications[1].code, CN_CONTEXTMENU);
    EXPECT_EQ(notifications[2].code, CN_ENTER);
    for (const auto& n : notifications)
        EXPECT_EQ(n.record, &records[0]->rc);
}

TEST_F(ContainerViewTest, TheScrollBarFollowsTheStoreAndTheUserScrollsTheStoreWithIt)
{
    add(100);
    settle();
    QScrollBar* bar = view()->scroll_bar();
    // The bar counts in pixels of the store, not in rows, so its value can be compared with
    // scroll_offset directly.
    EXPECT_EQ(bar->maximum(), store().max_scroll_offset());
    EXPECT_EQ(bar->pageStep(), store().viewport_height());
    EXPECT_EQ(bar->value(), 0);
    WinSendMsg(cnr, CM_SCROLLWINDOW, MPFROMSHORT(CMA_VERTICAL), MPFROMLONG(53));
    settle();
    EXPECT_EQ(bar->value(), 53);
    // A click on the bar below the slider pages down, as Qt's scroll bar does it.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 25));
    settle();
    // How far a page goes is left to Qt, so the test only asks that the store moved on and that
    // both sides agree.
    EXPECT_GT(store().scroll_offset(), 53);
    EXPECT_EQ(bar->value(), store().scroll_offset());
    EXPECT_TRUE(notifications.empty());
    // The rows on the screen moved with it.
    const long first = store().scroll_offset() / store().row_height();
    EXPECT_EQ(model_of(view()->left_pane()).first(), static_cast<std::size_t>(first));
}

TEST_F(ContainerViewTest, TheWheelScrollsTheStoreThreeRowsANotch)
{
    add(100);
    settle();
    QWidget* viewport = view()->left_pane()->viewport();
    const QPointF at(20, 20);
    // Qt gives 120 units for a notch, and a negative value turns the wheel towards the user, which
    // scrolls down.
    QWheelEvent down(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &down);
    EXPECT_EQ(store().scroll_offset(), 0); // the window manager scrolls, when it takes the turn
    settle();
    EXPECT_EQ(store().scroll_offset(), 3 * store().row_height());
    QWheelEvent up(
        at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 60), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &up); // half a notch: nothing yet
    settle();
    EXPECT_EQ(store().scroll_offset(), 3 * store().row_height());
    // The same half notch again: 60 and 60 make 120, and only then do the three rows go back. The
    // remainder must therefore be kept between events.
    QApplication::sendEvent(viewport, &up);
    settle();
    EXPECT_EQ(store().scroll_offset(), 0);
    EXPECT_EQ(view()->scroll_bar()->value(), 0);
}

// The wheel, the scroll bar and the split bar are input like keys: each is
// taken in its turn, after the keys typed before it.
TEST_F(ContainerViewTest, TheWheelScrollBarAndSplitBarAreInputTakenInTheirTurn)
{
    add(100);
    // Page Down moves the cursor, so it needs a known starting record.
    select(&records[0]->rc);
    settle();
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : view();
    QWidget* viewport = view()->left_pane()->viewport();
    const QPointF at(20, 20);
    const long row = store().row_height();
    // Page Down three times (each scrolls the cursor into view) and one notch
    // back up: taken in that order, the view ends three rows above where the
    // keys put it; the other way round, the wheel would have done nothing.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(target, Qt::Key_PageDown);
    QWheelEvent up(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &up);
    // All four inputs have been delivered to Qt, yet the store has not moved: they wait in the
    // queue until settle takes them.
    EXPECT_EQ(store().scroll_offset(), 0);
    settle();
    const long paged = store().position_of(store().cursored());
    ASSERT_GT(paged, 0);
    // Example: with the cursor on position 45, rows of 16 and a viewport of 240, the keys leave
    // the offset at 46 * 16 - 240 = 496, and the notch brings it to 448.
    const long after_key = (paged + 1) * row - store().viewport_height(); // the cursor's row just in view
    // The notch needs three full rows to go back; with less, the stop at 0 would hide a wrong
    // order.
    ASSERT_GT(after_key, 3 * row);
    EXPECT_EQ(store().scroll_offset(), after_key - 3 * row);

    // Home after the scroll bar's move: the scroll bar's position does not win.
    QScrollBar* bar = view()->scroll_bar();
    // Home is typed while the bar's move is still waiting. Were the move applied after the key,
    // the view would end at the bottom although the cursor is on record 0.
    bar->setValue(bar->maximum());
    QTest::keyClick(target, Qt::Key_Home);
    EXPECT_EQ(store().scroll_offset(), after_key - 3 * row);
    settle();
    EXPECT_EQ(store().cursored(), &records[0]->rc);
    EXPECT_EQ(store().scroll_offset(), 0);
    EXPECT_EQ(bar->value(), 0);

    // The split bar dragged: the store follows as the moves are taken, and the
    // bar stays under the pointer meanwhile, even when the view catches up with
    // an earlier move.
    ContainerView* v = view();
    // QSplitter numbers a handle by the widget to its right, so handle 1 lies between the panes;
    // handle 0 is not shown.
    QWidget* handle = v->splitter()->handle(1);
    const LONG split = split_bar(cnr);
    const QPoint grip(handle->width() / 2, handle->height() / 2);
    // Taken once in global coordinates, because the handle itself moves during the drag and its
    // local coordinates shift with it.
    const QPoint start = handle->mapToGlobal(grip);
    auto move_to = [&](int dx) {
        const QPoint global = start + QPoint(dx, 0);
        // A move carries no button of its own but lists the left one as held down; without that it
        // would not count as a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(handle->mapFromGlobal(global)), QPointF(global), Qt::NoButton,
            Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(handle, &move);
    };
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    move_to(20);
    EXPECT_EQ(split_bar(cnr), split);
    QMSG q;
    // Exactly one message is taken, not the whole queue, to catch the moment when the container
    // has the first move and nothing later.
    ASSERT_TRUE(WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE));
    WinDispatchMsg(hab, &q);
    EXPECT_EQ(split_bar(cnr), split + 20);
    move_to(40);
    QCoreApplication::sendPostedEvents(); // the view follows the store's earlier position
    // The store is still at split + 20 while the pointer is at 40. A view that copied the store's
    // position now would pull the bar back from under the pointer.
    EXPECT_EQ(v->left_pane()->width(), split + 40);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, handle->mapFromGlobal(start + QPoint(40, 0)));
    settle();
    EXPECT_EQ(split_bar(cnr), split + 40);
    EXPECT_EQ(v->left_pane()->width(), split + 40);
    EXPECT_TRUE(notifications.empty());
}

TEST_F(ContainerViewTest, DraggingTheSplitBarMovesXVertSplitbarAndTheProgramMovesTheSplitBar)
{
    add(5);
    settle();
    ContainerView* v = view();
    // The position the fixture gave in xVertSplitbar is the left pane's width in pixels.
    EXPECT_EQ(v->left_pane()->width(), 220);
    QWidget* handle = v->splitter()->handle(1);
    ASSERT_TRUE(handle->isVisible());
    const QPoint grip(handle->width() / 2, handle->height() / 2);
    const QPoint start = handle->mapToGlobal(grip);
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    // The handle follows the pointer: each move is given where the pointer is.
    for (int dx = 10; dx <= 60; dx += 10) {
        const QPoint global = start + QPoint(dx, 0);
        QMouseEvent move(QEvent::MouseMove, QPointF(handle->mapFromGlobal(global)), QPointF(global), Qt::NoButton,
            Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(handle, &move);
    }
    QTest::mouseRelease(handle, Qt::LeftButton, {}, handle->mapFromGlobal(start + QPoint(60, 0)));
    settle();
    // The drag ends 60 pixels to the right of where it began: 220 + 60. The container, the pane
    // and the store must all report the same number.
    EXPECT_EQ(split_bar(cnr), 280);
    EXPECT_EQ(v->left_pane()->width(), 280);
    EXPECT_EQ(store().left_width(), 280);
    EXPECT_TRUE(notifications.empty());
    EXPECT_EQ(store().selected(), nullptr); // the drag was no click on a row

    // Now the other direction: the program sets the value and the widgets follow.
    CNRINFO info{};
    info.cb = sizeof info;
    info.xVertSplitbar = 150;
    WinSendMsg(cnr, CM_SETCNRINFO, MPFROMP(&info), MPFROMLONG(CMA_XVERTSPLITBAR));
    settle();
    EXPECT_EQ(v->left_pane()->width(), 150);
}

TEST_F(ContainerViewTest, ColumnsWiderThanTheirPaneScrollSidewaysAboveTheRowsViewport)
{
    // Names wider than the left pane's 220 pixels.
    add(30, "An entry whose name is far wider than the left pane of the view");
    settle();
    ContainerView* v = view();
    PaneView* left = v->left_pane();
    PaneView* right = v->right_pane();
    // A precondition: if the columns fitted, no bar would appear and the checks below would mean
    // nothing.
    ASSERT_GT(left->horizontalHeader()->length(), left->width());
    // Both panes get a bar, so their rows stand level; the store's viewport ends
    // above them.
    EXPECT_TRUE(left->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(right->horizontalScrollBar()->isVisible());
    const long margin = store().bottom_margin();
    EXPECT_GT(margin, 0);
    // What is left of the pane's height after the titles and the rows' viewport is the bar. A pane
    // of 260 with titles of 32 and a viewport of 212 gives a margin of 16.
    EXPECT_EQ(margin, left->height() - left->horizontalHeader()->height() - left->viewport()->height());
    EXPECT_EQ(store().viewport_height(), left->viewport()->height());
    EXPECT_EQ(store().viewport_height(), right->viewport()->height());
    EXPECT_LE(v->scroll_bar()->geometry().bottom(), v->height() - 1 - margin);

    // At the end of the register the last row stands whole above the bars, where
    // the store says, and a click on it selects it.
    WinSendMsg(cnr, CM_SCROLLWINDOW, MPFROMSHORT(CMA_VERTICAL), MPFROMLONG(1000000));
    settle();
    PRECORDCORE last = &records.back()->rc;
    const QRect row = row_on_screen(last);
    ASSERT_FALSE(row.isNull());
    // The container counts y from the lower edge of the rows' area, which now lies above the bars,
    // while queried_rect flips about the full window height. The result is too low by the margin,
    // so it is moved up.
    const QRect queried = queried_rect(cnr, last, false).translated(0, -static_cast<int>(margin));
    EXPECT_EQ(row.top(), queried.top());
    EXPECT_EQ(row.bottom(), left->viewport()->mapTo(v, QPoint(0, left->viewport()->height() - 1)).y());

    // Scrolled sideways, the titles go with the cells and the other pane stays.
    QScrollBar* bar = left->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // The click is there to show that the bar does not pass it on as a click on a row; setValue
    // then fixes the position, however far the click went.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 3, bar->height() / 2));
    bar->setValue(bar->maximum());
    settle();
    // The header's offset equals the bar's value, so titles and cells have moved by the same
    // number of pixels.
    EXPECT_EQ(left->horizontalHeader()->offset(), bar->maximum());
    EXPECT_EQ(right->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(store().selected(), nullptr) << "a click on the scroll bar is not a click on a row";
    EXPECT_TRUE(notifications.empty());
    QTest::mouseClick(left->viewport(), Qt::LeftButton, {}, in_viewport(QPoint(10, row.bottom() - 1)));
    ASSERT_TRUE(pump_until([&] { return store().selected() == last; }));
    EXPECT_EQ(bar->value(), bar->maximum()) << "the sideways position stays through the refresh";
    // Below the rows, on the bar, nothing is chosen.
    const QPoint on_bar = bar->mapTo(v, QPoint(5, bar->height() / 2));
    // Only the selection is taken away, so that a null selection after the click below proves that
    // the bar chose nothing.
    WinSendMsg(cnr, CM_SETRECORDEMPHASIS, MPFROMP(last), MPFROM2SHORT(FALSE, CRA_SELECTED));
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->mapFrom(v, on_bar));
    settle();
    EXPECT_EQ(store().selected(), nullptr);

    // The wheel sideways, or Shift with the wheel, moves the columns of the
    // pane under the pointer, and leaves the rows where they are.
    bar->setValue(0);
    const long rows_at = store().scroll_offset();
    QWidget* port = left->viewport();
    const QPointF at(20, 20);
    QWheelEvent sideways(
        at, port->mapToGlobal(at), QPoint(), QPoint(-120, 0), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(port, &sideways);
    // Read without settling: sideways scrolling happens inside the pane at once, while the rows
    // have to wait for the container's turn.
    const int notch = bar->value();
    EXPECT_GT(notch, 0);
    QWheelEvent shifted(at, port->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::ShiftModifier,
        Qt::NoScrollPhase, false);
    QApplication::sendEvent(port, &shifted);
    // The second notch may reach the end of the bar: with a notch of 60 and a maximum of 100 the
    // value is 100, not 120.
    EXPECT_EQ(bar->value(), std::min(2 * notch, bar->maximum()));
    EXPECT_EQ(store().scroll_offset(), rows_at);
    EXPECT_EQ(right->horizontalScrollBar()->value(), 0);

    // With room for the columns the bars go and the columns start at the left.
    CNRINFO info{};
    info.cb = sizeof info;
    info.xVertSplitbar = 500;
    WinSendMsg(cnr, CM_SETCNRINFO, MPFROMP(&info), MPFROMLONG(CMA_XVERTSPLITBAR));
    WinSetWindowPos(frame, HWND_TOP, 0, 0, 1000, 300, SWP_SIZE);
    SWP swp{};
    WinQueryWindowPos(cnr, &swp);
    // The fixture's client does not resize its child when the frame grows, so the container is
    // widened separately. Its height is kept by passing back the one just queried.
    WinSetWindowPos(cnr, HWND_TOP, 0, 0, 900, swp.cy, SWP_SIZE);
    settle();
    // Whether the columns fit depends on the font. If they do not, the test fails with the widths
    // in its message, and not with a puzzling set of bar and margin errors.
    if (left->horizontalHeader()->length() <= left->width() && right->horizontalHeader()->length() <= right->width()) {
        EXPECT_FALSE(left->horizontalScrollBar()->isVisible());
        EXPECT_EQ(store().bottom_margin(), 0);
        EXPECT_EQ(left->horizontalHeader()->offset(), 0);
        EXPECT_EQ(store().viewport_height(), left->viewport()->height());
    } else {
        ADD_FAILURE() << "the columns still do not fit: " << left->horizontalHeader()->length() << " in "
                      << left->width();
    }
}

TEST_F(ContainerViewTest, TheOwnerDrawsItsColumnWithTheCellAndRecordItIsGiven)
{
    add(4);
    owner_draws = OwnerDraws::GreenOrBlue;
    select(&records[1]->rc);
    settle();
    // Cells drawn while settling are thrown away, so the list holds what grab asks for, in the
    // state the image shows.
    draw_items.clear();
    const QImage image = view()->grab().toImage();
    ASSERT_FALSE(draw_items.empty());
    for (const DrawItemSeen& seen : draw_items) {
        EXPECT_EQ(seen.item.hwnd, cnr);
        EXPECT_EQ(seen.item.idItem, IDC_REGISTER);
        EXPECT_EQ(seen.info.pFieldInfo, columns[2]);
        // The owner gets the cell in coordinates of its own, with the origin at the lower left
        // corner, wherever the row stands on the screen. The upper edge is therefore the row's
        // height.
        EXPECT_EQ(seen.item.rclItem.xLeft, 0);
        EXPECT_EQ(seen.item.rclItem.yBottom, 0);
        EXPECT_EQ(seen.item.rclItem.yTop, store().row_height());
        EXPECT_EQ(seen.item.rclItem.xRight, view()->right_pane()->columnWidth(2));
        const bool selected = seen.info.pRecord == &records[1]->rc;
        EXPECT_EQ((seen.item.fsAttribute & CRA_SELECTED) != 0, selected);
        // select gives a record both emphases, so the cursor is expected on exactly the selected
        // one.
        EXPECT_EQ((seen.item.fsAttribute & CRA_CURSORED) != 0, selected);
    }
    for (int i = 0; i < 4; ++i) {
        const QRect cell = cell_on_screen(&records[i]->rc, 2);
        ASSERT_FALSE(cell.isNull());
        const int area = cell.width() * cell.height();
        const int green = count_pixels(image, cell, is_green);
        const int blue = count_pixels(image, cell, is_blue);
        if (i == 1) {
            // Nine tenths leaves room for separator lines: a cell of 60 by 16 has 960 pixels, and
            // more than 864 must be blue. The other colour must be absent, which shows that no
            // neighbour's fill spills into the cell.
            EXPECT_GT(blue, area * 9 / 10) << i;
            EXPECT_EQ(green, 0) << i;
        } else {
            EXPECT_GT(green, area * 9 / 10) << i;
            EXPECT_EQ(blue, 0) << i;
        }
    }
}

TEST_F(ContainerViewTest, WhenTheOwnerLeavesItTheViewDrawsTheTextAndTheSelection)
{
    add(3);
    select(&records[2]->rc);
    settle();
    const QImage image = view()->grab().toImage();
    // Taken from the view's own palette, so the comparison can be exact and does not depend on the
    // application's colours.
    const QColor highlight = view()->display_palette().color(QPalette::Highlight);
    // Column 0 is drawn by the view from the start; column 2 is offered to the owner first, who
    // declines here. Both must look alike.
    for (int column : {0, 2}) {
        const QRect plain = cell_on_screen(&records[0]->rc, column);
        const QRect chosen = cell_on_screen(&records[2]->rc, column);
        EXPECT_GT(count_pixels(image, plain, is_dark), 5) << column; // text
        EXPECT_EQ(count_pixels(image, plain, [&](QColor c) { return c == highlight; }), 0) << column;
        // Half the cell is enough, because the text covers part of the highlight.
        EXPECT_GT(
            count_pixels(image, chosen, [&](QColor c) { return c == highlight; }), chosen.width() * chosen.height() / 2)
            << column;
    }
}

TEST_F(ContainerViewTest, TheViewKeepsOnlyTheRowsOnTheScreenWhateverTheNumberOfRecords)
{
    // Records in big chains, as a file reader might insert them.
    constexpr int total = 120000;
    for (int done = 0; done < total;) {
        // The count travels in a 16-bit message parameter, which holds at most 65535, so 120000
        // records go in two chains of 60000.
        const int batch = std::min(60000, total - done);
        auto* first = static_cast<PRECORDCORE>(PVOIDFROMMR(WinSendMsg(
            cnr, CM_ALLOCRECORD, MPFROMLONG(sizeof(TestRecord) - sizeof(MINIRECORDCORE)), MPFROMSHORT(batch))));
        ASSERT_NE(first, nullptr);
        // One static text serves every record. It has to outlive the test's body, since the
        // container is destroyed only in TearDown.
        static CHAR name[] = "Bulk";
        for (PRECORDCORE r = first; r; r = r->preccNextRecord)
            reinterpret_cast<TestRecord*>(r)->name = name;
        RECORDINSERT ri{};
        ri.cb = sizeof ri;
        ri.pRecordOrder = reinterpret_cast<PRECORDCORE>(static_cast<ULONG_PTR>(CMA_END));
        // The whole chain goes in with one message, and the count must match the number of records
        // linked in it.
        ri.cRecordsInsert = static_cast<ULONG>(batch);
        ASSERT_NE(LONGFROMMR(WinSendMsg(cnr, CM_INSERTRECORD, MPFROMP(first), MPFROMP(&ri))), 0u);
        done += batch;
    }
    settle();
    // The two extra rows are the ones cut at the top and at the bottom: a viewport of 240 with
    // rows of 16 allows 15 + 2 = 17 rows.
    const long visible = store().viewport_height() / store().row_height() + 2;
    for (PaneView* pane : {view()->left_pane(), view()->right_pane()}) {
        EXPECT_LE(model_of(pane).rowCount(), visible);
        // Qt's header keeps data for each section, so it too must know only the rows of the window
        // and not all 120000.
        EXPECT_LE(pane->verticalHeader()->count(), visible);
    }
    // Far beyond the last offset, yet still within a 32-bit LONG; the store has to stop at its
    // maximum.
    WinSendMsg(cnr, CM_SCROLLWINDOW, MPFROMSHORT(CMA_VERTICAL), MPFROMLONG(2000000000));
    settle();
    const RecordWindowModel& model = model_of(view()->left_pane());
    EXPECT_LE(model.rowCount(), visible);
    // The window of rows ends exactly with the last record: its first position plus its row count
    // is the total.
    EXPECT_EQ(model.first() + static_cast<std::size_t>(model.rowCount()), static_cast<std::size_t>(total));
    EXPECT_EQ(view()->scroll_bar()->maximum(), store().max_scroll_offset());
    EXPECT_EQ(view()->scroll_bar()->value(), store().scroll_offset());
    // The last record's row ends at the bottom of the view.
    const QRect last = row_on_screen(store().last());
    // QRect's bottom is the last pixel inside, hence the 1. The short names need no sideways bar,
    // so the rows reach the lower edge of the view.
    EXPECT_EQ(last.bottom(), view()->height() - 1);
}

} // namespace view_tests
