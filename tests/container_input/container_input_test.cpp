// The container's input, headless: clicks, double-clicks, context-menu requests
// and keys posted as the input layer posts them, taken by the real loop, and the
// notifications an owner window receives.
#include "platform/container/container_input.h"
#include "platform/container/container_proc.h"
#include "platform/testing/pm_testing.h"
#include "platform/wm/backend.h"

#include <pm/pm.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One owner notification, copied field by field out of the message, so a test can check it after
// the handler has returned. For codes other than CN_ENTER, hwndCnr and fKey keep their defaults.
struct Notification {
    USHORT id = 0;
    USHORT code = 0;
    PRECORDCORE record = nullptr;
    HWND hwndCnr = 0; // CN_ENTER only
    ULONG fKey = 0;   // CN_ENTER only
};

// Global because a window procedure is a plain function with no way to reach the fixture. They
// outlive each test, so SetUp has to clear them.
std::vector<Notification> notifications;
std::vector<MPARAM> owner_keys; // mp2 of the WM_CHARs the owner got

// Records instead of acting, and serves both owner and other, since the two windows share the
// InputOwner class. Control messages and keys stop here; the rest gets default handling.
MRESULT owner_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_CONTROL) {
        Notification n;
        n.id = SHORT1FROMMP(mp1);
        n.code = SHORT2FROMMP(mp1);
        // What mp2 points to depends on the code: a NOTIFYRECORDENTER for CN_ENTER, otherwise the
        // record itself, which may be null. Reading one as the other would yield a wrong record
        // pointer.
        if (n.code == CN_ENTER) {
            auto* enter = static_cast<NOTIFYRECORDENTER*>(PVOIDFROMMP(mp2));
            n.record = enter->pRecord;
            n.hwndCnr = enter->hwndCnr;
            n.fKey = enter->fKey;
        } else {
            n.record = static_cast<PRECORDCORE>(PVOIDFROMMP(mp2));
        }
        notifications.push_back(n);
        return nullptr;
    }
    if (msg == WM_CHAR) {
        owner_keys.push_back(mp2);
        return nullptr;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

constexpr LONG kWidth = 600;
constexpr LONG kHeight = 201;
constexpr USHORT kId = 400;

// Builds a container inside an owner window and gives the tests helpers that post one input and
// then run the message loop, so results can be checked as soon as a helper returns.
class ContainerInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        notifications.clear();
        owner_keys.clear();
        pm::testing::use_null_backend();
        hab = WinInitialize(0);
        hmq = WinCreateMsgQueue(hab, 0);
        ASSERT_TRUE(WinRegisterClass(hab, "InputOwner", owner_proc, 0, 0));
        owner = WinCreateWindow(
            HWND_DESKTOP, "InputOwner", nullptr, WS_VISIBLE, 0, 0, kWidth, kHeight, 0, HWND_TOP, 1, nullptr, nullptr);
        ASSERT_NE(owner, 0u);
        // Somewhere to put the focus, so that a test can see a click bring it back to the
        // container. It overlaps the container's corner, which does not matter because mouse()
        // posts straight to cnr.
        other = WinCreateWindow(
            owner, "InputOwner", nullptr, WS_VISIBLE, 0, 0, 10, 10, owner, HWND_TOP, 2, nullptr, nullptr);
        // The window is passed both as parent and as owner. The owner argument routes WM_CONTROL
        // to owner_proc, and kId is the id that comes back in mp1.
        cnr = WinCreateWindow(owner, WC_CONTAINER, nullptr, WS_VISIBLE | CCS_MINIRECORDCORE, 0, 0, kWidth, kHeight,
            owner, HWND_BOTTOM, kId, nullptr, nullptr);
        ASSERT_NE(cnr, 0u);
        CNRINFO info{};
        info.cb = sizeof info;
        info.flWindowAttr = CV_DETAIL | CA_DETAILSVIEWTITLES;
        // CMA_FLWINDOWATTR limits the change to flWindowAttr, so the zeroed remainder of info is
        // not applied.
        ASSERT_TRUE(WinSendMsg(cnr, CM_SETCNRINFO, MPFROMP(&info), MPFROMLONG(CMA_FLWINDOWATTR)));
        store = pm::container_store(cnr);
        ASSERT_NE(store, nullptr);
        // Keys are posted without naming a window, so the container must hold the focus to get
        // them.
        WinSetFocus(HWND_DESKTOP, cnr);
    }
    void TearDown() override
    {
        // Destroying the owner takes its children, other and cnr, with it. This comes before the
        // queue that serves them is destroyed.
        WinDestroyWindow(owner);
        WinDestroyMsgQueue(hmq);
        WinTerminate(hab);
    }

    // Appends the records one at a time at the end, so records[p] is also the record at item
    // position p; the tests rely on that equality. A failed ASSERT leaves only this helper, not
    // the test that called it.
    void add(int count)
    {
        for (int i = 0; i < count; ++i) {
            auto* r =
                static_cast<PRECORDCORE>(PVOIDFROMMR(WinSendMsg(cnr, CM_ALLOCRECORD, MPFROMLONG(0), MPFROMSHORT(1))));
            ASSERT_NE(r, nullptr);
            RECORDINSERT ri{};
            ri.cb = sizeof ri;
            // The field takes either a record to insert after or a constant such as CMA_END, hence
            // the cast from integer to pointer.
            ri.pRecordOrder = reinterpret_cast<PRECORDCORE>(static_cast<ULONG_PTR>(CMA_END));
            ri.zOrder = CMA_TOP;
            ri.cRecordsInsert = 1;
            ASSERT_NE(LONGFROMMR(WinSendMsg(cnr, CM_INSERTRECORD, MPFROMP(r), MPFROMP(&ri))), 0u);
            records.push_back(r);
        }
    }

    // Sets both emphases at once, so selected() and cursored() name the same record. The message
    // is sent, not posted, so it has taken effect on return.
    void select(PRECORDCORE r)
    {
        ASSERT_TRUE(WinSendMsg(cnr, CM_SETRECORDEMPHASIS, MPFROMP(r), MPFROM2SHORT(TRUE, CRA_SELECTED | CRA_CURSORED)));
    }

    // Everything posted so far, through the loop.
    void pump()
    {
        QMSG q;
        // WinPeekMsg does not wait, so the loop ends once the queue is empty. The guard bounds it
        // at 10000 messages in case handling one keeps posting another.
        for (int guard = 0; guard < 10000 && WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE); ++guard)
            if (q.msg != WM_QUIT)
                WinDispatchMsg(hab, &q);
    }

    // x and y are container window coordinates, with y counted up from the bottom edge.
    void mouse(ULONG msg, LONG x, LONG y, MPARAM mp2 = nullptr)
    {
        WinPostMsg(cnr, msg, MPFROM2SHORT(static_cast<SHORT>(x), static_cast<SHORT>(y)), mp2);
        pump();
    }
    // In mp1 the flags fill the low 16 bits and the 1 above them is the repeat count. In mp2 the
    // character is the low half and the virtual key the high half.
    void key(USHORT vk, USHORT modifiers = 0, USHORT ch = 0)
    {
        pm::wm::post_keyboard_input(MPFROMLONG(KC_VIRTUALKEY | modifiers | (1u << 16)), MPFROM2SHORT(ch, vk));
        pump();
    }

    // The height in the viewport of the middle of the row at item position p.
    LONG row_y(long p) const
    {
        // Heights count up from the viewport's bottom, rows count down from its top. With a
        // viewport of 180, rows of 20 and no scrolling, row 2 spans 140 down to 120 and this gives
        // 180 - 40 - 10 = 130. It equals a window height only while there is no bottom margin.
        return store->viewport_height() - (p * store->row_height() - store->scroll_offset()) - store->row_height() / 2;
    }
    // Null gives -1, so a missing selection shows up as a failed comparison.
    long position(PRECORDCORE r) const { return r ? store->position_of(r) : -1; }
    RECTL rect_of(PRECORDCORE r) const
    {
        // EXPECT is used because ASSERT cannot appear in a function that returns a value.
        RECTL rect{};
        EXPECT_TRUE(store->record_rect(r, false, &rect));
        return rect;
    }

    HAB hab = 0;
    HMQ hmq = 0;
    HWND owner = 0, other = 0, cnr = 0;
    pm::container::RecordStore* store = nullptr;
    std::vector<PRECORDCORE> records;
};

} // namespace

TEST_F(ContainerInput, AClickSelectsAndCursorsTheRowUnderThePointerAndTakesTheFocus)
{
    add(30);
    const long rh = store->row_height();
    const long vh = store->viewport_height();
    ASSERT_GT(vh, 3 * rh);
    ASSERT_TRUE(store->scroll_vertically(20));
    // The middle two cases are adjacent pixel rows on either side of a row boundary. With rows of
    // 16, 2 * 16 - 20 = 12: the first gives from_top = 12 + 20 = 32, the top pixel of row 2, and
    // the next gives 31, the last pixel of row 1.
    struct Case {
        LONG y;
        long expected; // item position of the row hit
    };
    // Row p covers from_top = vh - 1 - y + scroll in p * rh .. p * rh + rh - 1.
    const Case cases[] = {
        {static_cast<LONG>(vh - 1), 20 / rh},
        {static_cast<LONG>(vh - 1 - (2 * rh - 20)), 2},
        {static_cast<LONG>(vh - (2 * rh - 20)), 1},
        {0, (vh - 1 + 20) / rh},
    };
    for (const Case& c : cases) {
        // Taking the focus away before each click makes the check below prove that this click
        // brought it back.
        WinSetFocus(HWND_DESKTOP, other);
        mouse(WM_BUTTON1DOWN, 100, c.y);
        EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), cnr) << c.y;
        EXPECT_EQ(position(store->selected()), c.expected) << c.y;
        EXPECT_EQ(store->cursored(), store->selected()) << c.y;
        EXPECT_TRUE(store->selected()->flRecordAttr & CRA_SELECTED);
    }
    // The right pane's rows are the same rows.
    mouse(WM_BUTTON1DOWN, kWidth - 5, row_y(3));
    EXPECT_EQ(position(store->selected()), 3);
    EXPECT_TRUE(notifications.empty());
}

TEST_F(ContainerInput, AClickOnEmptySpaceOrOnTheTitlesLeavesTheSelection)
{
    add(3);
    select(records[1]);
    // In turn: the empty space under the three rows, the titles above the viewport, and a point
    // below the window's bottom edge.
    for (LONG y : {LONG(2), static_cast<LONG>(store->viewport_height() + 3), LONG(-1)}) {
        WinSetFocus(HWND_DESKTOP, other);
        mouse(WM_BUTTON1DOWN, 50, y);
        EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), cnr) << y;
        EXPECT_EQ(store->selected(), records[1]) << y;
        EXPECT_EQ(store->cursored(), records[1]) << y;
    }
}

TEST_F(ContainerInput, WithHorizontalScrollBarsTheRowsStartAboveThem)
{
    add(30);
    const long before = store->viewport_height();
    // From here on window heights and viewport heights differ by 15: window height 15 is viewport
    // height 0.
    store->set_bottom_margin(15);
    EXPECT_EQ(store->viewport_height(), before - 15);
    // Scrolled to the end, the last row's bottom edge lies on the viewport's.
    ASSERT_TRUE(store->scroll_vertically(1000000));
    EXPECT_EQ(rect_of(records.back()).yBottom, 0);
    struct Case {
        LONG window_y; // in the container window, from its bottom edge
        PRECORDCORE expected;
    };
    // The order matters. The second click moves the selection from the last record to records[28],
    // so the two clicks on the bars can show that it stays there.
    const Case cases[] = {
        {15, records.back()}, // the lowest pixel row above the bars
        {static_cast<LONG>(15 + store->row_height()), records[28]},
        {14, records[28]}, // on the bars: the selection stays
        {0, records[28]},
    };
    for (const Case& c : cases) {
        mouse(WM_BUTTON1DOWN, 100, c.window_y);
        EXPECT_EQ(store->selected(), c.expected) << c.window_y;
    }
    mouse(WM_BUTTON1DBLCLK, 100, 3);
    EXPECT_TRUE(notifications.empty()) << "a double click on the bars is not one on the rows";
    // Window height 16 is viewport height 1, inside the last row.
    mouse(WM_BUTTON1DBLCLK, 100, 16);
    ASSERT_EQ(notifications.size(), 1u);
    EXPECT_EQ(notifications[0].code, CN_ENTER);
    EXPECT_EQ(notifications[0].record, records.back());
}

TEST_F(ContainerInput, ADoubleClickGivesEnterWithTheRowOrWithNoneOnEmptySpace)
{
    add(5);
    mouse(WM_BUTTON1DOWN, 40, row_y(2));
    mouse(WM_BUTTON1DBLCLK, 40, row_y(2));
    mouse(WM_BUTTON1DBLCLK, 40, 3);                            // below the last row
    mouse(WM_BUTTON1DBLCLK, 40, store->viewport_height() + 5); // the titles: nothing
    // Four messages but two notifications: the plain press and the double click on the titles send
    // none.
    ASSERT_EQ(notifications.size(), 2u);
    EXPECT_EQ(notifications[0].id, kId);
    EXPECT_EQ(notifications[0].code, CN_ENTER);
    EXPECT_EQ(notifications[0].record, records[2]);
    EXPECT_EQ(notifications[0].hwndCnr, cnr);
    EXPECT_EQ(notifications[0].fKey, FALSE);
    EXPECT_EQ(notifications[1].code, CN_ENTER);
    EXPECT_EQ(notifications[1].record, nullptr);
}

TEST_F(ContainerInput, EnterGivesEnterWithTheCursoredRecord)
{
    add(4);
    key(VK_NEWLINE); // nothing cursored yet
    select(records[3]);
    key(VK_NEWLINE);
    // VK_NEWLINE and VK_ENTER are separate key codes, and both must be reported the same way.
    key(VK_ENTER);
    ASSERT_EQ(notifications.size(), 3u);
    EXPECT_EQ(notifications[0].record, nullptr);
    for (const Notification& n : notifications) {
        EXPECT_EQ(n.code, CN_ENTER);
        EXPECT_EQ(n.id, kId);
        EXPECT_EQ(n.hwndCnr, cnr);
        EXPECT_EQ(n.fKey, TRUE);
    }
    EXPECT_EQ(notifications[1].record, records[3]);
    EXPECT_EQ(notifications[2].record, records[3]);
    // A key the container uses itself must not be passed on to the owner as well.
    EXPECT_TRUE(owner_keys.empty());
}

TEST_F(ContainerInput, CursorKeysMoveTheCursorAndTheSelectionAndKeepThemInView)
{
    add(40);
    // Whole rows only; a partly visible row is dropped by the integer division.
    const long page = store->viewport_height() / store->row_height();
    ASSERT_GE(page, 2);
    struct Case {
        long from; // -1: nothing cursored
        USHORT vk;
        long to;
    };
    // Moves stop at either end of the 40 records instead of wrapping. If a page were 8 rows, page
    // up from 30 would give 22, while page down from 35 would aim for 43 and stop at 39.
    const Case cases[] = {
        {-1, VK_DOWN, 0},
        {-1, VK_PAGEDOWN, 0},
        {0, VK_DOWN, 1},
        {5, VK_UP, 4},
        {0, VK_UP, 0},
        {39, VK_DOWN, 39},
        {0, VK_PAGEDOWN, page},
        {3, VK_PAGEUP, 0},
        {30, VK_PAGEUP, 30 - page},
        {35, VK_PAGEDOWN, 39},
        {25, VK_HOME, 0},
    };
    for (const Case& c : cases) {
        // The amount is relative, so a huge negative one pins the view at the top and gives each
        // case the same start.
        WinSendMsg(cnr, CM_SCROLLWINDOW, MPFROMSHORT(CMA_VERTICAL), MPFROMLONG(-1000000));
        if (c.from >= 0) {
            select(records[c.from]);
            pump();
        } else {
            // Clears what the previous case left behind. The list copies both pointers before the
            // loop starts, so clearing the first cannot change the second; either may be null, or
            // both may be the same record.
            for (PRECORDCORE r : {store->selected(), store->cursored()}) {
                if (r)
                    WinSendMsg(cnr, CM_SETRECORDEMPHASIS, MPFROMP(r), MPFROM2SHORT(FALSE, CRA_SELECTED | CRA_CURSORED));
            }
        }
        key(c.vk);
        EXPECT_EQ(position(store->cursored()), c.to) << c.from << " key " << c.vk;
        EXPECT_EQ(store->selected(), store->cursored()) << c.from << " key " << c.vk;
        // The whole row is in view, and the view moved no further than needed.
        RECTL r = rect_of(store->cursored());
        EXPECT_LE(r.yTop, store->viewport_height()) << c.from << " key " << c.vk;
        EXPECT_GE(r.yBottom, 0) << c.from << " key " << c.vk;
        // Each case starts at the top, so a scrolled view means the row was reached from above.
        // The least movement then leaves its bottom edge exactly on the viewport's.
        if (store->scroll_offset() > 0) {
            EXPECT_EQ(r.yBottom, 0) << c.from << " key " << c.vk;
        }
    }
    EXPECT_TRUE(notifications.empty());
    EXPECT_TRUE(owner_keys.empty());
}

TEST_F(ContainerInput, MovingUpPastTheTopScrollsTheRowToTheTopEdge)
{
    add(40);
    select(records[20]);
    // Leaves row 20 with its top 3 pixels cut off and row 19 wholly out of view, so the key has to
    // scroll back to an offset of 19 rows.
    WinSendMsg(cnr, CM_SCROLLWINDOW, MPFROMSHORT(CMA_VERTICAL), MPFROMLONG(20 * store->row_height() + 3));
    key(VK_UP);
    EXPECT_EQ(store->cursored(), records[19]);
    EXPECT_EQ(rect_of(records[19]).yTop, store->viewport_height());
}

TEST_F(ContainerInput, KeysTheViewDoesNotUseGoToTheOwner)
{
    add(3);
    select(records[1]);
    key(VK_END);           // the Toggle Cleared accelerator's key, were it not taken before
    key(VK_DOWN, KC_CTRL); // with Ctrl: the owner's
    key(VK_F10);           // F10 alone is not the context menu
    // A plain character: without KC_VIRTUALKEY the key half stays 0 and 'x' travels in the low
    // half, which is why the last check reads SHORT1.
    pm::wm::post_keyboard_input(MPFROMLONG(KC_CHAR | (1u << 16)), MPFROM2SHORT('x', 0));
    pump();
    ASSERT_EQ(owner_keys.size(), 4u);
    EXPECT_EQ(SHORT2FROMMP(owner_keys[0]), VK_END);
    EXPECT_EQ(SHORT2FROMMP(owner_keys[1]), VK_DOWN);
    EXPECT_EQ(SHORT2FROMMP(owner_keys[2]), VK_F10);
    EXPECT_EQ(SHORT1FROMMP(owner_keys[3]), 'x');
    EXPECT_EQ(store->selected(), records[1]);
    EXPECT_TRUE(notifications.empty());
}

TEST_F(ContainerInput, TheContextMenuRequestNamesTheRecordAndLeavesTheSelectionToTheOwner)
{
    add(6);
    select(records[0]);
    // A button-2 press as the input layer posts it: the press, then the request.
    WinSetFocus(HWND_DESKTOP, other);
    // The press takes the focus back but tells the owner nothing. The Shift+F10 further down needs
    // that focus to reach the container.
    mouse(WM_BUTTON2DOWN, 30, row_y(4));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), cnr);
    EXPECT_TRUE(notifications.empty());
    // TRUE in the low half of mp2 marks a request made with the pointer, so the position decides
    // the record. With FALSE the position is ignored.
    mouse(WM_CONTEXTMENU, 30, row_y(4), MPFROM2SHORT(TRUE, 0));
    mouse(WM_BUTTON2DOWN, 30, 2);
    mouse(WM_CONTEXTMENU, 30, 2, MPFROM2SHORT(TRUE, 0)); // empty space
    // From the keyboard: the cursored record, wherever the pointer is.
    mouse(WM_CONTEXTMENU, 30, row_y(5), MPFROM2SHORT(FALSE, 0));
    key(VK_F10, KC_SHIFT);
    ASSERT_EQ(notifications.size(), 4u);
    for (const Notification& n : notifications) {
        EXPECT_EQ(n.id, kId);
        EXPECT_EQ(n.code, CN_CONTEXTMENU);
    }
    EXPECT_EQ(notifications[0].record, records[4]);
    EXPECT_EQ(notifications[1].record, nullptr);
    EXPECT_EQ(notifications[2].record, records[0]);
    EXPECT_EQ(notifications[3].record, records[0]);
    // The request on records[4] was reported without selecting it; changing the selection is left
    // to the owner.
    EXPECT_EQ(store->selected(), records[0]);
    EXPECT_EQ(store->cursored(), records[0]);
}

TEST_F(ContainerInput, AContainerWithoutAnOwnerTakesInputQuietly)
{
    // The parent is the desktop and the owner argument is 0, so there is no window to notify.
    HWND lone = WinCreateWindow(HWND_DESKTOP, WC_CONTAINER, nullptr, WS_VISIBLE | CCS_MINIRECORDCORE, 0, 0, 300, 100, 0,
        HWND_BOTTOM, 7, nullptr, nullptr);
    ASSERT_NE(lone, 0u);
    auto* r = static_cast<PRECORDCORE>(PVOIDFROMMR(WinSendMsg(lone, CM_ALLOCRECORD, MPFROMLONG(0), MPFROMSHORT(1))));
    RECORDINSERT ri{};
    ri.cb = sizeof ri;
    ri.pRecordOrder = reinterpret_cast<PRECORDCORE>(static_cast<ULONG_PTR>(CMA_END));
    ri.cRecordsInsert = 1;
    WinSendMsg(lone, CM_INSERTRECORD, MPFROMP(r), MPFROMP(&ri));
    WinPostMsg(lone, WM_BUTTON1DBLCLK, MPFROM2SHORT(5, 95), nullptr);
    WinPostMsg(lone, WM_CONTEXTMENU, MPFROM2SHORT(5, 95), MPFROM2SHORT(TRUE, 0));
    pump();
    EXPECT_TRUE(notifications.empty());
    // Not a child of owner, so TearDown would not destroy it.
    WinDestroyWindow(lone);
}

TEST_F(ContainerInput, TheWheelScrollBarAndSplitBarMoveTheViewWhenTheLoopTakesThem)
{
    using pm::container::WM_CNRSCROLLTO;
    using pm::container::WM_CNRSPLITBAR;
    using pm::container::WM_CNRWHEEL;
    add(100);
    const long row = store->row_height();
    // Posts without pumping, unlike mouse() and key(), so a test can look at the state before the
    // loop takes the message.
    auto post = [this](ULONG msg, LONG value) { pm::wm::post_pointer_input(cnr, msg, MPFROMLONG(value), nullptr); };

    post(WM_CNRWHEEL, -120); // one notch toward the user: three rows on
    // Posting alone must not move the view; the change comes only when the loop dispatches the
    // message.
    EXPECT_EQ(store->scroll_offset(), 0);
    pump();
    EXPECT_EQ(store->scroll_offset(), 3 * row);
    // 60 is half of the 120 that makes a notch. The first half moves nothing but is remembered,
    // and the second completes the notch: 3 + 3 = 6 rows.
    post(WM_CNRWHEEL, -60); // half notches add up
    pump();
    EXPECT_EQ(store->scroll_offset(), 3 * row);
    post(WM_CNRWHEEL, -60);
    pump();
    EXPECT_EQ(store->scroll_offset(), 6 * row);
    // Two notches the other way, 2 * 3 = 6 rows, end exactly at the top.
    post(WM_CNRWHEEL, 240);
    pump();
    EXPECT_EQ(store->scroll_offset(), 0);

    // The value is an absolute offset in pixels and is not rounded to whole rows. The next two
    // posts show it being held between 0 and the maximum.
    post(WM_CNRSCROLLTO, 5 * row + 3);
    pump();
    EXPECT_EQ(store->scroll_offset(), 5 * row + 3);
    post(WM_CNRSCROLLTO, 1000000);
    pump();
    EXPECT_EQ(store->scroll_offset(), store->max_scroll_offset());
    post(WM_CNRSCROLLTO, -5);
    pump();
    EXPECT_EQ(store->scroll_offset(), 0);

    post(WM_CNRSPLITBAR, 150);
    pump();
    EXPECT_EQ(store->info().xVertSplitbar, 150);

    // Like a click, a move made while the window was disabled is not taken.
    post(WM_CNRWHEEL, -120);
    // The wheel message is already queued when the owner, the container's parent, is disabled. The
    // state at the time the loop takes the message is what counts.
    WinEnableWindow(owner, FALSE);
    pump();
    EXPECT_EQ(store->scroll_offset(), 0);
    EXPECT_TRUE(notifications.empty());
    EXPECT_TRUE(owner_keys.empty());
}
