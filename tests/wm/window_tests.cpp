// Windows: handles, the tree, destruction, words and coordinates.
#include "tests/wm/wm_fixture.h"

#include <vector>

using namespace wmtest;
using harness::Delivery;

TEST_F(HeadlessTest, HandleOfDestroyedWindowIsRejectedAndNeverReused)
{
    // The handle stays in a after the window is gone. Each call below gets it as a stale handle
    // and has to report failure through its own return value.
    HWND a = create_window(HWND_DESKTOP);
    ASSERT_TRUE(WinIsWindow(hab, a));
    ASSERT_TRUE(WinDestroyWindow(a));
    EXPECT_FALSE(WinIsWindow(hab, a));
    EXPECT_FALSE(WinSetWindowText(a, "x"));
    EXPECT_EQ(WinSendMsg(a, WM_USER, nullptr, nullptr), nullptr);
    EXPECT_FALSE(WinPostMsg(a, WM_USER, nullptr, nullptr));
    RECTL r;
    EXPECT_FALSE(WinQueryWindowRect(a, &r));
    std::vector<HWND> later;
    // A hundred new windows give a scheme that hands freed handles out again ample chance to
    // return a. One match would let code holding a stale handle act on a stranger's window.
    for (int i = 0; i < 100; ++i)
        later.push_back(create_window(HWND_DESKTOP));
    for (HWND h : later)
        EXPECT_NE(h, a);
}

TEST_F(HeadlessTest, HandlesAreNotReusedByALaterConnection)
{
    HWND before = create_window(HWND_DESKTOP);
    // The queue goes before the connection it was created on, the same order TearDown uses.
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    pm::testing::use_null_backend();
    // The new handles go into the fixture's members, so TearDown closes this second connection and
    // not the one already ended.
    hab = WinInitialize(0);
    hmq = WinCreateMsgQueue(hab, 0);
    // The class is registered again for the new connection, this time with WinDefWindowProc and no
    // window data, so handler would not see messages of windows made from here on.
    WinRegisterClass(hab, test_class, WinDefWindowProc, 0, 0);
    HWND after = create_window(HWND_DESKTOP);
    EXPECT_NE(after, before);
    EXPECT_FALSE(WinIsWindow(hab, before));
}

TEST_F(HeadlessTest, DestroyFromInsideOwnProcedureKeepsRecordUntilReturn)
{
    HWND parent = create_window(HWND_DESKTOP);
    HWND child = create_window(parent);
    std::vector<std::pair<HWND, ULONG>> destroyed;
    bool still_valid_inside = false;
    // The lambda holds references to this test's locals. That works because TearDown clears
    // handler before it closes the queue and the connection.
    handler = [&](HWND hwnd, ULONG msg, MPARAM, MPARAM, MRESULT*) {
        if (msg == WM_DESTROY)
            destroyed.emplace_back(hwnd, msg);
        if (msg == WM_USER && hwnd == child) {
            // Destroying the parent takes the child with it while the child's own procedure is
            // still on the call stack, which is the case under test.
            WinDestroyWindow(parent);
            // Our own record is still there while this procedure runs.
            RECTL r;
            still_valid_inside = WinQueryWindowRect(hwnd, &r);
            return true;
        }
        // WM_DESTROY is only recorded here. Returning false passes it on to WinDefWindowProc like
        // every other message.
        return false;
    };
    WinSendMsg(child, WM_USER, nullptr, nullptr);
    EXPECT_TRUE(still_valid_inside);
    // WinSendMsg has returned, so the child's procedure is off the stack and its record no longer
    // has to be kept.
    EXPECT_FALSE(WinIsWindow(hab, parent));
    EXPECT_FALSE(WinIsWindow(hab, child));
    RECTL r;
    EXPECT_FALSE(WinQueryWindowRect(child, &r));
    // The parent hears of it first, then its children.
    ASSERT_EQ(destroyed.size(), 2u);
    EXPECT_EQ(destroyed[0].first, parent);
    EXPECT_EQ(destroyed[1].first, child);
}

TEST_F(HeadlessTest, DestroyingAnOwnerDestroysItsOwnedWindows)
{
    HWND owner = create_window(HWND_DESKTOP);
    // Both windows are children of the desktop. Only the last argument ties this one to owner, so
    // its end below comes from ownership and not from the tree.
    HWND owned = create_window(HWND_DESKTOP, WS_VISIBLE, 10, 10, 2, owner);
    WinDestroyWindow(owner);
    EXPECT_FALSE(WinIsWindow(hab, owned));
}

TEST_F(HeadlessTest, WindowWordsHoldAPointer)
{
    HWND w = create_window(HWND_DESKTOP);
    int object = 0;
    EXPECT_EQ(WinQueryWindowPtr(w, 0), nullptr);
    // The fixture registers the class with sizeof(PVOID) bytes of window data, room for exactly
    // one pointer at offset 0. A pointer at offset 4 would run past the end.
    ASSERT_TRUE(WinSetWindowPtr(w, 0, &object));
    EXPECT_EQ(WinQueryWindowPtr(w, 0), &object);
    // Past the class's window data nothing is stored.
    EXPECT_FALSE(WinSetWindowPtr(w, 4, &object));
}

TEST_F(HeadlessTest, TreeOrderIdsAndText)
{
    HWND parent = create_window(HWND_DESKTOP);
    HWND top = WinCreateWindow(parent, test_class, "a", 0, 0, 0, 1, 1, 0, HWND_TOP, 7, nullptr, nullptr);
    HWND bottom = WinCreateWindow(parent, test_class, "b", 0, 0, 0, 1, 1, 0, HWND_BOTTOM, 8, nullptr, nullptr);
    // HWND_TOP puts a window before its siblings and HWND_BOTTOM behind them. After "a" and "b"
    // the order is a, b; adding "c" on top makes it c, a, b, which the queries below walk.
    HWND first = WinCreateWindow(parent, test_class, "c", 0, 0, 0, 1, 1, 0, HWND_TOP, 9, nullptr, nullptr);
    EXPECT_EQ(WinQueryWindow(parent, QW_TOP), first);
    EXPECT_EQ(WinQueryWindow(first, QW_NEXT), top);
    EXPECT_EQ(WinQueryWindow(parent, QW_BOTTOM), bottom);
    EXPECT_EQ(WinQueryWindow(bottom, QW_PARENT), parent);
    EXPECT_EQ(WinWindowFromID(parent, 8), bottom);
    EXPECT_EQ(WinWindowFromID(parent, 99), 0u);
    EXPECT_EQ(WinQueryWindowUShort(top, QWS_ID), 7);
    char text[8];
    EXPECT_EQ(WinQueryWindowText(bottom, sizeof text, text), 1);
    EXPECT_STREQ(text, "b");
    // The space ends the hex escape, so the first character is the single byte 0xFB. A buffer of 4
    // then holds that byte, the space, "l" and the terminator, and the returned length of 3 leaves
    // the terminator out.
    WinSetWindowText(bottom, "\xFB long text");
    EXPECT_EQ(WinQueryWindowText(bottom, 4, text), 3); // cut to the buffer, terminated
    EXPECT_STREQ(text, "\xFB l");
}

TEST_F(HeadlessTest, CoordinatesAreLowerLeftBasedAndMapBetweenWindows)
{
    HWND parent = create_window(HWND_DESKTOP);
    WinSetWindowPos(parent, 0, 100, 200, 300, 150, SWP_MOVE | SWP_SIZE);
    HWND child = create_window(parent);
    WinSetWindowPos(child, 0, 10, 20, 30, 40, SWP_MOVE | SWP_SIZE);
    RECTL r;
    // The rectangle is in the window's own coordinates, so the position 10, 20 does not show in
    // it, only the size.
    ASSERT_TRUE(WinQueryWindowRect(child, &r));
    EXPECT_EQ(r.xLeft, 0);
    EXPECT_EQ(r.yBottom, 0);
    EXPECT_EQ(r.xRight, 30);
    EXPECT_EQ(r.yTop, 40);
    POINTL points[2] = {{0, 0}, {30, 40}};
    // Each point gains the child's offset in the parent and the parent's on the desktop: x is 0 +
    // 10 + 100 = 110 and y is 0 + 20 + 200 = 220. The far corner 30, 40 becomes 140, 260. No y is
    // flipped, since every origin is a lower-left corner.
    ASSERT_TRUE(WinMapWindowPoints(child, HWND_DESKTOP, points, 2));
    EXPECT_EQ(points[0].x, 110);
    EXPECT_EQ(points[0].y, 220);
    EXPECT_EQ(points[1].x, 140);
    EXPECT_EQ(points[1].y, 260);
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), 1024);
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN), 768);
}

TEST_F(HeadlessTest, SizeChangeSendsWmSizeAndSizeRedrawInvalidates)
{
    ASSERT_TRUE(WinRegisterClass(hab, "Redraw", WinDefWindowProc, CS_SIZEREDRAW, 0));
    HWND w = WinCreateWindow(HWND_DESKTOP, "Redraw", "", WS_VISIBLE, 0, 0, 10, 10, 0, HWND_TOP, 1, nullptr, nullptr);
    // Takes the messages and the first paint left from creation before the spy watches, so that
    // the sequence below holds only what the resizing causes.
    drain();
    harness::MessageSpy spy;
    spy.watch(w);
    WinSetWindowPos(w, 0, 0, 0, 20, 30, SWP_SIZE);
    WinSetWindowPos(w, 0, 0, 0, 20, 30, SWP_SIZE); // no change, no message
    drain();
    // One WM_SIZE and one paint for two calls show that the second did nothing. The new size is in
    // mp2, width in the low word and height in the high one; CheckMp2 limits the comparison to
    // that parameter.
    EXPECT_SEQUENCE(spy, "resize", {w, WM_SIZE, Delivery::Sent, harness::CheckMp2, nullptr, MPFROM2SHORT(20, 30)},
        {w, WM_PAINT, Delivery::Paint});
}

namespace {
// A nonzero result from WM_CREATE makes WinCreateWindow fail, which the "WM_CREATE refused" case
// relies on.
MRESULT refuse_creation(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_CREATE)
        return reinterpret_cast<MRESULT>(1);
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}
} // namespace

// Each kind of failure leaves its own code for WinGetLastError, which reading clears.
TEST_F(HeadlessTest, FailedCallsLeaveTheirErrorCode)
{
    ASSERT_TRUE(WinRegisterClass(hab, "Refuses", refuse_creation, 0, 0));
    HWND gone = create_window(HWND_DESKTOP);
    ASSERT_TRUE(WinDestroyWindow(gone));
    auto create = [](HWND parent, PCSZ window_class) {
        return WinCreateWindow(parent, window_class, "", 0, 0, 0, 1, 1, 0, HWND_TOP, 1, nullptr, nullptr);
    };
    struct Case {
        const char* what;
        std::function<bool()> call; // true when the call failed
        ERRORID error;
    };
    const Case cases[] = {
        {"no class name", [&] { return !create(HWND_DESKTOP, nullptr); }, PMERR_INVALID_PARAMETERS},
        {"register without a name", [this] { return !WinRegisterClass(hab, "", WinDefWindowProc, 0, 0); },
            PMERR_INVALID_PARAMETERS},
        {"destroyed parent", [&] { return !create(gone, test_class); }, PMERR_INVALID_HWND},
        {"destroy the desktop", [] { return !WinDestroyWindow(HWND_DESKTOP); }, PMERR_INVALID_HWND},
        {"unknown class", [&] { return !create(HWND_DESKTOP, "NoSuchClass"); }, PMERR_INVALID_CLASS},
        {"WM_CREATE refused", [&] { return !create(HWND_DESKTOP, "Refuses"); }, PMERR_CREATE_REFUSED},
        {"no such menu", [] { return !WinLoadMenu(HWND_OBJECT, NULLHANDLE, 9999); }, PMERR_RESOURCE_NOT_FOUND},
        {"no such dialog",
            [] { return !WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, WinDefDlgProc, NULLHANDLE, 9999, nullptr); },
            PMERR_RESOURCE_NOT_FOUND},
        {"no such accelerator table", [this] { return !WinLoadAccelTable(hab, NULLHANDLE, 9999); },
            PMERR_RESOURCE_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reading clears the code, so this shows that nothing is left from the setup or the case
        // before, and that the code read after the call is the call's own.
        EXPECT_EQ(WinGetLastError(hab), 0u);
        EXPECT_TRUE(c.call());
        EXPECT_EQ(WinGetLastError(hab), c.error);
    }
    EXPECT_EQ(WinGetLastError(hab), 0u);
}
