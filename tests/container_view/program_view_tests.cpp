// The register view of the real program on the real Qt half: the Balance cells
// in red and yellow as the program draws them, the context menu, Enter and
// double-click, the cursor keys, the refresh bringing the selected entry to the
// middle, and the split bar dragged and kept in the profile.
#include "tests/container_view/program_view_fixture.h"

#include "files/settings.h"
#include "platform/qt/container_pane.h"
#include "platform/qt/qt_backend.h"
#include "resources/quorvell_ids.h"
#include "tests/harness/script.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>

namespace view_tests {
namespace {

using harness::Driver;

// The last of the columns 0 to 6 that cell_on_screen takes.
constexpr int kBalance = 6;

// The four colour tests leave wide gaps between them, so no pixel passes two, and the blended
// pixels at the edges of letters mostly pass none. A count of 0 can therefore be demanded for a
// colour that must be absent.
bool is_red(QColor c)
{
    return c.red() > 180 && c.green() < 90 && c.blue() < 90;
}
bool is_yellow(QColor c)
{
    return c.red() > 180 && c.green() > 180 && c.blue() < 90;
}
bool is_white(QColor c)
{
    return c.red() > 235 && c.green() > 235 && c.blue() > 235;
}
bool is_black(QColor c)
{
    return c.red() < 60 && c.green() < 60 && c.blue() < 60;
}

// Already in date order, so the index here is also the index in entries(). The running balances
// are 100.00, then 100 - 150 = -50.00, then -60.25, then 439.75: two positive and two negative.
const std::vector<Entry> four_entries = {
    {"", 1, 1, 26, "Paycheck", 100, 0, true, false},
    {"101", 1, 2, 26, "Rent", 150, 0, false, false},
    {"102", 1, 3, 26, "Groceries", 10, 25, false, true},
    {"", 1, 4, 26, "Savings", 500, 0, true, false},
};

// False also while the menu's handle has no widget.
bool popup_shown()
{
    QWidget* menu = pm::qt::widget_for(hwndPopupMenu);
    return menu && menu->isVisible();
}

// Escape is sent to the menu itself, since key() would send it to the focus widget. Without a menu
// nothing happens.
void close_popup()
{
    if (auto* menu = qobject_cast<QMenu*>(pm::qt::widget_for(hwndPopupMenu)))
        QTest::keyClick(menu, Qt::Key_Escape);
}

class ProgramViewTest : public ProgramView { };

} // namespace

TEST_F(ProgramViewTest, NegativeBalancesAreRedAndYellowWhenSelectedOnTheHighlight)
{
    run([&](Driver& d) {
        add_entries(d, four_entries);
        std::vector<PCNRITEM> e = d.get<std::vector<PCNRITEM>>([] { return entries(); });
        ASSERT_EQ(e.size(), 4u);
        // The colours mean something only if the signs are right, so the balances are checked
        // first.
        d.act([&] {
            EXPECT_STREQ(e[1]->Balance, "-$50.00");
            EXPECT_STREQ(e[0]->Balance, "$100.00");
        });
        // Pixel counts within one Balance cell; area is the cell's total, against which the
        // highlight is measured.
        struct Look {
            int red, yellow, white, black, highlight, area;
        };
        // Grabs the view afresh at each call, so it shows the state at that moment. The ASSERT
        // leaves only the inner lambda: for a cell off the screen the counts stay 0 and the test
        // is marked failed.
        auto look = [&](PCNRITEM entry) {
            Look l{};
            d.act([&] {
                const QImage image = view()->grab().toImage();
                const QColor highlight = view()->display_palette().color(QPalette::Highlight);
                const QRect cell = cell_on_screen(entry, kBalance);
                ASSERT_FALSE(cell.isNull());
                l.area = cell.width() * cell.height();
                l.red = count_pixels(image, cell, is_red);
                l.yellow = count_pixels(image, cell, is_yellow);
                l.white = count_pixels(image, cell, is_white);
                l.black = count_pixels(image, cell, is_black);
                l.highlight = count_pixels(image, cell, [&](QColor c) { return c == highlight; });
            });
            return l;
        };
        // Nothing selected: red text for the negative balances, black for the others.
        Look negative = look(e[1]);
        // A handful of pixels is enough to prove text of that colour; the strokes are thin and
        // their edges blended.
        EXPECT_GT(negative.red, 5);
        EXPECT_EQ(negative.yellow, 0);
        EXPECT_EQ(negative.highlight, 0);
        EXPECT_EQ(negative.black, 0);
        Look positive = look(e[0]);
        EXPECT_GT(positive.black, 5);
        EXPECT_EQ(positive.red, 0);
        EXPECT_EQ(positive.highlight, 0);

        // Selected by a click: yellow on the highlight, and white for a positive one.
        d.act([&] { click(row_on_screen(e[1]).center()); });
        ASSERT_TRUE(d.wait([&] { return selected() == e[1]; }, "the click to select"));
        d.settle();
        Look chosen = look(e[1]);
        // The text covers part of the cell, so the highlight is asked to fill more than half of
        // it, not all.
        EXPECT_GT(chosen.highlight, chosen.area / 2);
        EXPECT_GT(chosen.yellow, 5);
        EXPECT_EQ(chosen.red, 0);
        EXPECT_GT(look(e[2]).red, 5); // still -$60.25, not selected

        d.act([&] { click(row_on_screen(e[3]).center()); });
        ASSERT_TRUE(d.wait([&] { return selected() == e[3]; }, "the click to select"));
        d.settle();
        Look chosen_positive = look(e[3]);
        EXPECT_GT(chosen_positive.highlight, chosen_positive.area / 2);
        EXPECT_GT(chosen_positive.white, 5);
        EXPECT_EQ(chosen_positive.yellow, 0);
        // The entry that lost the selection must be drawn again too: back to red, with no
        // highlight left.
        Look left_behind = look(e[1]);
        EXPECT_GT(left_behind.red, 5);
        EXPECT_EQ(left_behind.highlight, 0);
    });
}

TEST_F(ProgramViewTest, TheContextMenuOnAnEntrySelectsItFirstAndOnEmptySpaceLeavesTheSelection)
{
    run([&](Driver& d) {
        add_entries(d, four_entries);
        std::vector<PCNRITEM> e = d.get<std::vector<PCNRITEM>>([] { return entries(); });
        d.act([&] { click(row_on_screen(e[0]).center()); });
        ASSERT_TRUE(d.wait([&] { return selected() == e[0]; }, "the first entry selected"));

        // Another entry than the selected one, and in the right pane, so the selection has to move
        // for the checks below to hold.
        d.act([&] { click(row_on_screen(e[2], true).center(), Qt::RightButton, true); });
        ASSERT_TRUE(d.wait(popup_shown, "the pop-up menu"));
        d.act([&] {
            EXPECT_EQ(selected(), e[2]);
            EXPECT_EQ(tempcnri, e[2]);
            close_popup();
        });
        // The old menu must be gone before the next right click, or the next wait for popup_shown
        // would be met by it.
        ASSERT_TRUE(d.wait([] { return !popup_shown(); }, "the pop-up menu to close"));

        // Below the last entry.
        d.act([&] {
            // 20 pixels under the last row, where no entry lies. The menu still opens, but with
            // tempcnri null and the selection left on e[2].
            const QRect last = row_on_screen(e[3]);
            click(QPoint(last.center().x(), last.bottom() + 20), Qt::RightButton);
        });
        ASSERT_TRUE(d.wait(popup_shown, "the pop-up menu"));
        d.act([&] {
            EXPECT_EQ(selected(), e[2]);
            EXPECT_EQ(tempcnri, nullptr);
            close_popup();
        });
        ASSERT_TRUE(d.wait([] { return !popup_shown(); }, "the pop-up menu to close"));
        EXPECT_EQ(d.get<PCNRITEM>([] { return selected(); }), e[2]);
    });
}

TEST_F(ProgramViewTest, EnterAndADoubleClickOpenTheModifyDialogOnTheirEntryAndEmptySpaceOpensNothing)
{
    run([&](Driver& d) {
        add_entries(d, four_entries);
        std::vector<PCNRITEM> e = d.get<std::vector<PCNRITEM>>([] { return entries(); });
        // Reads from whichever window is active, so it is of use only while the modify dialog is
        // up, and runs on the program's thread through d.get.
        auto description_shown = [this] {
            CHAR text[64] = {};
            WinQueryWindowText(WinWindowFromID(harness::active_window(), IDC_DESCRIPTION), sizeof text, text);
            return std::string(text);
        };

        d.act([&] { click(row_on_screen(e[1]).center()); });
        ASSERT_TRUE(d.wait([&] { return selected() == e[1]; }, "the second entry selected"));
        d.act([] { key(Qt::Key_Return); });
        ASSERT_TRUE(d.wait([] { return harness::active_title_is("Modify..."); }, "the modify dialog"));
        EXPECT_EQ(d.get<std::string>(description_shown), "Rent");
        d.act([&] {
            // Behind the dialog, with its window disabled, the register looks as before.
            EXPECT_FALSE(pm::qt::widget_for(frame)->isEnabled());
            const QImage image = view()->grab().toImage();
            // The active group is named on purpose: the window is disabled now, and the selected
            // row must keep the colours of an active one.
            const QColor highlight = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
            const QRect cell = cell_on_screen(e[1], kBalance);
            EXPECT_GT(
                count_pixels(image, cell, [&](QColor c) { return c == highlight; }), cell.width() * cell.height() / 2);
            EXPECT_GT(count_pixels(image, cell, is_yellow), 5);
        });
        d.act([] { key(Qt::Key_Escape); });
        ASSERT_TRUE(d.wait([this] { return harness::active_window() == frame; }, "the main window again"));

        // e[1] is still selected here, so "Groceries" in the dialog shows that the double click's
        // own entry was taken.
        d.act([&] { double_click(row_on_screen(e[2]).center()); });
        ASSERT_TRUE(d.wait([] { return harness::active_title_is("Modify..."); }, "the modify dialog"));
        EXPECT_EQ(d.get<std::string>(description_shown), "Groceries");
        d.act([] { key(Qt::Key_Escape); });
        ASSERT_TRUE(d.wait([this] { return harness::active_window() == frame; }, "the main window again"));

        d.act([&] {
            const QRect last = row_on_screen(e[3]);
            double_click(QPoint(last.center().x(), last.bottom() + 20));
        });
        // Nothing is expected to happen, so there is no condition to wait for; the program is left
        // to finish its work before the check.
        d.settle();
        d.act([this] {
            EXPECT_EQ(harness::active_window(), frame);
            EXPECT_EQ(tempcnri, nullptr);
        });
    });
}

TEST_F(ProgramViewTest, CursorKeysMoveTheSelectionAndEndTogglesTheSelectedEntry)
{
    run([&](Driver& d) {
        add_entries(d, four_entries);
        std::vector<PCNRITEM> e = d.get<std::vector<PCNRITEM>>([] { return entries(); });
        d.act([&] { click(row_on_screen(e[0]).center()); });
        ASSERT_TRUE(d.wait([&] { return selected() == e[0]; }, "the first entry selected"));
        // The key to press and the index in e of the entry that must then be selected.
        struct Step {
            Qt::Key key;
            int expected;
        };
        // Starting from 0: down to 1 and 2, up to 1, a page down to the last entry as all four fit
        // on a page, Home back to 0, and a page up that stays there.
        const Step steps[] = {{Qt::Key_Down, 1}, {Qt::Key_Down, 2}, {Qt::Key_Up, 1}, {Qt::Key_PageDown, 3},
            {Qt::Key_Home, 0}, {Qt::Key_PageUp, 0}};
        for (const Step& s : steps) {
            d.act([&] { key(s.key); });
            EXPECT_TRUE(d.wait([&] { return selected() == e[s.expected]; }, "the selection to move")) << s.key;
        }
        // Compared with its earlier value, so the test asks only for a change. End must not move
        // the selection to the last entry, which the final check confirms.
        const ULONG cleared = d.get<ULONG>([&] { return e[0]->Clrd; });
        d.act([] { key(Qt::Key_End); });
        EXPECT_TRUE(d.wait([&] { return e[0]->Clrd != cleared; }, "End to toggle the entry"));
        EXPECT_EQ(d.get<PCNRITEM>([] { return selected(); }), e[0]);
    });
}

TEST_F(ProgramViewTest, EveryRefreshBringsTheSelectedEntryToTheMiddleOfTheView)
{
    run([&](Driver& d) {
        std::vector<Entry> many;
        // Days run from 1 to 28, valid in every month, and 28 * 12 = 336 entries make a year.
        // Entry 199 gets month 1 + 7 = 8, day 1 + 3 = 4, year 20. The dates only rise, so sorting
        // keeps this order.
        for (ULONG i = 0; i < 200; ++i)
            many.push_back({"", 1 + i / 28 % 12, 1 + i % 28, 20 + i / 336, "Entry", 10 + i, 0, i % 2 == 0, false});
        add_entries(d, many);
        std::vector<PCNRITEM> e = d.get<std::vector<PCNRITEM>>([] { return entries(); });
        ASSERT_EQ(e.size(), 200u);
        d.act([&] { click(row_on_screen(e[1]).center()); });
        ASSERT_TRUE(d.wait([&] { return selected() == e[1]; }, "an entry selected"));
        // Moves the selection well away from the start of the list, where there would be nothing
        // above to scroll and the entry could not reach the middle.
        for (int i = 0; i < 4; ++i)
            d.act([] { key(Qt::Key_PageDown); });
        d.settle();
        PCNRITEM chosen = d.get<PCNRITEM>([] { return selected(); });
        ASSERT_NE(chosen, e[1]);
        // A command repaints the client, and the refresh scrolls.
        d.act([this] {
            // Posted, not sent, so the command is handled in the program's loop; the settle after
            // it covers the command and the refresh that follows.
            WinPostMsg(client, WM_COMMAND, MPFROMSHORT(IDM_TOGGLECLEARED), MPFROM2SHORT(CMDSRC_MENU, FALSE));
        });
        d.settle();
        d.act([&] {
            const pm::container::RecordStore& store = *view()->store();
            RECTL r{};
            ASSERT_TRUE(store.record_rect(&chosen->rc, false, &r));
            // The store measures y upwards from the bottom of its viewport, so the row's top edge
            // lies at half the height.
            EXPECT_EQ(r.yTop, store.viewport_height() / 2);
            const QRect on_screen = row_on_screen(chosen);
            ASSERT_FALSE(on_screen.isNull());
            // The same edge in Qt's coordinates, downwards from the top of the view and past the
            // titles. The subtraction keeps odd heights exact: a viewport of 301 has its edge at
            // 150 from below and 301 - 150 = 151 from above.
            EXPECT_EQ(on_screen.top(), store.title_height() + (store.viewport_height() - store.viewport_height() / 2));
            EXPECT_EQ(view()->scroll_bar()->value(), store.scroll_offset());
        });
    });
}

TEST_F(ProgramViewTest, TheSplitBarDraggedIsWhatTheProfileKeepsAtExit)
{
    // Declared outside run so that the value read from the profile outlives the program and can be
    // checked after it.
    LONG kept = 0;
    run([&](Driver& d) {
        add_entries(d, four_entries);
        const LONG before = d.get<LONG>([] { return view()->left_pane()->width(); });
        // The starting width is fixed so that the result is too: 323 - 40 = 283.
        EXPECT_EQ(before, 323);
        d.act([] {
            QWidget* handle = view()->splitter()->handle(1);
            const QPoint grip(handle->width() / 2, handle->height() / 2);
            const QPoint start = handle->mapToGlobal(grip);
            QTest::mousePress(handle, Qt::LeftButton, {}, grip);
            // Eight steps of 5 pixels to the left. The handle moves along with the drag, so each
            // global point is mapped to the handle's coordinates anew; a local point worked out
            // beforehand would be off by the distance already moved.
            for (int dx = -5; dx >= -40; dx -= 5) {
                const QPoint global = start + QPoint(dx, 0);
                QMouseEvent move(QEvent::MouseMove, QPointF(handle->mapFromGlobal(global)), QPointF(global),
                    Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(handle, &move);
            }
            QTest::mouseRelease(handle, Qt::LeftButton, {}, handle->mapFromGlobal(start + QPoint(-40, 0)));
        });
        d.settle();
        d.act([] {
            CNRINFO info{};
            WinSendMsg(hwndCnr, CM_QUERYCNRINFO, MPFROMP(&info), MPFROMSHORT(sizeof info));
            // The program's own container data must agree with the width on the screen, as both
            // are set by the drag.
            EXPECT_EQ(info.xVertSplitbar, 283);
            EXPECT_EQ(view()->left_pane()->width(), 283);
        });
        d.act([this] { WinPostMsg(client, WM_COMMAND, MPFROMSHORT(IDM_EXIT), MPFROM2SHORT(CMDSRC_MENU, FALSE)); });
        // The profile is read only after the loop has ended, when the exit has had its chance to
        // write the split bar's position.
        ASSERT_TRUE(d.wait([&d] { return d.quit_seen(); }, "the loop to end"));
        d.act([&] {
            HINI profile = PrfOpenProfile(PMApp::hab, "quorvell.ini");
            ASSERT_NE(profile, NULLHANDLE);
            EXPECT_TRUE(ReadSplitbar(profile, &kept));
            PrfCloseProfile(profile);
        });
    });
    EXPECT_EQ(kept, 283);
}

} // namespace view_tests
