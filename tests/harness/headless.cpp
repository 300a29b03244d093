// The headless connection and the register view window.
#include "tests/harness/headless.h"

#include "platform/testing/pm_testing.h"

namespace harness {

// The two handles tell close_headless how far the start got, whatever this returns.
bool open_headless(HAB& hab, HMQ& hmq)
{
    pm::testing::use_null_backend();
    hab = WinInitialize(0);
    // hmq is not written on this path, so a caller must start it at 0 for close_headless to skip
    // it.
    if (!hab)
        return false;
    hmq = WinCreateMsgQueue(hab, 0);
    return hmq != 0;
}

void close_headless(HAB& hab, HMQ& hmq)
{
    if (hmq)
        WinDestroyMsgQueue(hmq);
    if (hab)
        WinTerminate(hab);
    hab = 0;
    hmq = 0;
}

HWND create_register_view()
{
    return WinCreateWindow(HWND_DESKTOP, WC_CONTAINER, nullptr, WS_VISIBLE | CCS_MINIRECORDCORE, 0, 0, 600, 201,
        HWND_DESKTOP, HWND_BOTTOM, 400, nullptr, nullptr);
}

} // namespace harness
