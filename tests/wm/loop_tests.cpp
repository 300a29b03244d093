// The loop: sent and posted messages, the generated WM_PAINT and WM_QUIT.
#include "tests/wm/wm_fixture.h"

using namespace wmtest;
using harness::Delivery;

// Checks the order in which the message loop hands out work: sent messages at once, then posted
// ones, then a paint for invalid windows, and WM_QUIT last. Some tests let drain() run the loop
// and read a spy; others take messages singly with WinPeekMsg or WinGetMsg and must dispatch them
// themselves. Where a test needs its own window behaviour it sets the fixture's handler, which
// returns true for a message it has dealt with.
TEST_F(HeadlessTest, PostedMessagesComeBeforeOnePaintForManyInvalidations)
{
    HWND w = create_window(HWND_DESKTOP);
    drain();
    harness::MessageSpy spy;
    spy.watch(w);
    WinInvalidateRect(w, nullptr, FALSE);
    WinPostMsg(w, WM_USER + 1, nullptr, nullptr);
    WinInvalidateRect(w, nullptr, FALSE);
    WinPostMsg(w, WM_USER + 2, nullptr, nullptr);
    // Sent last but delivered first, since a send calls the window procedure directly and does not
    // pass through the queue.
    WinSendMsg(w, WM_USER + 3, nullptr, nullptr);
    drain();
    EXPECT_SEQUENCE(spy, "post, post, send, then one paint", {w, WM_USER + 3, Delivery::Sent},
        {w, WM_USER + 1, Delivery::Posted}, {w, WM_USER + 2, Delivery::Posted}, {w, WM_PAINT, Delivery::Paint});
}

TEST_F(HeadlessTest, PaintIsNeverAQueuedMessageAndHiddenWindowsWait)
{
    HWND hidden = create_window(HWND_DESKTOP, 0);
    WinInvalidateRect(hidden, nullptr, FALSE);
    QMSG q;
    // The window is invalid but hidden, so there is no paint to hand out; the invalid state is
    // kept until it is shown.
    EXPECT_FALSE(WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE));
    WinShowWindow(hidden, TRUE);
    ASSERT_TRUE(WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(q.msg, static_cast<ULONG>(WM_PAINT));
    EXPECT_EQ(q.hwnd, hidden);
    WinDispatchMsg(hab, &q);
    EXPECT_FALSE(WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE));
}

TEST_F(HeadlessTest, QuitComesOnlyWhenNothingElseWaits)
{
    HWND w = create_window(HWND_DESKTOP);
    drain();
    // Posted first, yet taken last: the expected order is WM_USER, WM_PAINT, WM_QUIT.
    WinPostMsg(w, WM_QUIT, nullptr, nullptr);
    WinPostMsg(w, WM_USER, nullptr, nullptr);
    WinInvalidateRect(w, nullptr, FALSE);
    QMSG q;
    ASSERT_TRUE(WinGetMsg(hab, &q, 0, 0, 0));
    EXPECT_EQ(q.msg, static_cast<ULONG>(WM_USER));
    WinDispatchMsg(hab, &q);
    ASSERT_TRUE(WinGetMsg(hab, &q, 0, 0, 0));
    EXPECT_EQ(q.msg, static_cast<ULONG>(WM_PAINT));
    // Painting makes the window valid again. Without this dispatch the loop would offer WM_PAINT
    // again instead of reaching WM_QUIT.
    WinDispatchMsg(hab, &q);
    // A false result is the signal to leave the loop, but the message is still filled in.
    EXPECT_FALSE(WinGetMsg(hab, &q, 0, 0, 0));
    EXPECT_EQ(q.msg, static_cast<ULONG>(WM_QUIT));
}

TEST_F(HeadlessTest, DefaultProcedureAnswersCloseWithQuit)
{
    HWND w = create_window(HWND_DESKTOP);
    drain();
    WinPostMsg(w, WM_CLOSE, nullptr, nullptr);
    QMSG q;
    ASSERT_TRUE(WinGetMsg(hab, &q, 0, 0, 0));
    EXPECT_EQ(q.msg, static_cast<ULONG>(WM_CLOSE));
    WinDispatchMsg(hab, &q);
    EXPECT_FALSE(WinGetMsg(hab, &q, 0, 0, 0));
}

TEST_F(HeadlessTest, SentResultComesBackExactly)
{
    HWND w = create_window(HWND_DESKTOP);
    handler = [](HWND, ULONG msg, MPARAM mp1, MPARAM, MRESULT* result) {
        if (msg != WM_USER)
            return false;
        *result = MRFROMLONG(LONGFROMMP(mp1) * 2 + 1);
        return true;
    };
    // The handler doubles mp1 and adds one: 20 * 2 + 1 = 41.
    EXPECT_EQ(LONGFROMMR(WinSendMsg(w, WM_USER, MPFROMLONG(20), nullptr)), 41u);
}

TEST_F(HeadlessTest, MessagesForADestroyedWindowAreDropped)
{
    HWND w = create_window(HWND_DESKTOP);
    drain();
    WinPostMsg(w, WM_USER, nullptr, nullptr);
    // The message is already queued when its window goes away, so it has to be discarded, not
    // delivered to a dead handle.
    WinDestroyWindow(w);
    QMSG q;
    EXPECT_FALSE(WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE));
}

TEST_F(HeadlessTest, AWindowInvalidatedAgainDuringItsPaintIsPaintedAgain)
{
    HWND w = create_window(HWND_DESKTOP);
    drain();
    int paints = 0;
    handler = [&](HWND hwnd, ULONG msg, MPARAM, MPARAM, MRESULT*) {
        if (msg != WM_PAINT || hwnd != w)
            return false;
        ++paints;
        HPS hps = WinBeginPaint(hwnd, 0, nullptr);
        WinEndPaint(hps);
        // Invalidates after the first paint only; doing so each time would keep drain() supplied
        // with paints forever.
        if (paints == 1)
            WinInvalidateRect(hwnd, nullptr, FALSE);
        return true;
    };
    WinInvalidateRect(w, nullptr, FALSE);
    drain();
    // The handler refers to locals of this test, so it is removed before they go out of scope.
    handler = nullptr;
    EXPECT_EQ(paints, 2);
}
