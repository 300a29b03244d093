// Static controls: texts, group boxes, bitmaps and icons. They only show.
#include "manager.h"

#include <pm/win.h>

namespace pm::wm {

MRESULT static_window_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_BUTTON1DOWN:
    case WM_BUTTON1UP:
        return MRFROMLONG(TRUE);
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace pm::wm
