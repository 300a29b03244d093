// Placing dialogs in the middle of the screen.
#include "dialogs/center_dialog.h"

void CenterDialog(HWND hDlg)
{
    RECTL r;
    WinQueryWindowRect(hDlg, &r);
    LONG width = r.xRight - r.xLeft;
    LONG height = r.yTop - r.yBottom;
    LONG x = (WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN) - width) / 2;
    LONG y = (WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN) - height) / 2;
    WinSetWindowPos(hDlg, NULLHANDLE, x, y, width, height, SWP_MOVE);
}
