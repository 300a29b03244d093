// The default window procedure.
#include "manager.h"

#include <pm/win.h>

using namespace pm::wm;

MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    WindowRecord* r = find_window(hwnd);
    if (!r)
        return nullptr;
    switch (msg) {
    case WM_CLOSE:
        WinPostMsg(hwnd, WM_QUIT, nullptr, nullptr);
        return nullptr;
    case WM_PAINT: {
        HPS hps = WinBeginPaint(hwnd, 0, nullptr);
        WinEndPaint(hps);
        return nullptr;
    }
    case WM_ERASEBACKGROUND:
        return nullptr;
    case WM_CHAR:
        // Unhandled keys go up to the owner (controls to their dialog, a client to
        // its frame).
        if (r->owner && r->owner != HWND_DESKTOP && r->owner != HWND_OBJECT && find_window(r->owner))
            return WinSendMsg(r->owner, msg, mp1, mp2);
        return nullptr;
    default:
        return nullptr;
    }
}
