// The headless fixture.
#include "tests/wm/wm_fixture.h"

namespace wmtest {

const char* test_class = "TestWindow";
// Static because test_proc is a plain function that gets no fixture object, so it can reach the
// script only this way.
Handler HeadlessTest::handler;

namespace {
MRESULT test_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    MRESULT result = nullptr;
    if (HeadlessTest::handler && HeadlessTest::handler(hwnd, msg, mp1, mp2, &result))
        return result;
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}
} // namespace

void HeadlessTest::SetUp()
{
    handler = nullptr;
    pm::testing::use_null_backend();
    hab = WinInitialize(0);
    ASSERT_NE(hab, 0u);
    hmq = WinCreateMsgQueue(hab, 0);
    ASSERT_NE(hmq, 0u);
    ASSERT_TRUE(WinRegisterClass(hab, test_class, test_proc, 0, sizeof(PVOID)));
}

void HeadlessTest::TearDown()
{
    // Cleared first, since a script may refer to locals of a test body that has already returned,
    // and messages sent during the teardown must not reach it.
    handler = nullptr;
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
}

HWND HeadlessTest::create_window(HWND parent, ULONG style, LONG cx, LONG cy, ULONG id, HWND owner)
{
    return WinCreateWindow(parent, test_class, "test", style, 0, 0, cx, cy, owner, HWND_TOP, id, nullptr, nullptr);
}

bool HeadlessTest::drain()
{
    QMSG q;
    // The bound ends the loop even when a window becomes invalid again at every paint. The result
    // is then false, as for an empty queue.
    for (int i = 0; i < 10000 && WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE); ++i) {
        if (q.msg == WM_QUIT)
            return true;
        WinDispatchMsg(hab, &q);
    }
    return false;
}

} // namespace wmtest
