// Frame windows: the standard frame with its menu bar and client, and what the
// frame does with closing, commands and its size.
#include "injected_failures.h"
#include "manager.h"

#include <pm/win.h>

namespace pm::wm {

namespace {
void layout_frame(HWND frame)
{
    WindowRecord* r = find_window(frame);
    if (!r)
        return;
    LONG top = r->cy;
    if (HWND menu = WinWindowFromID(frame, FID_MENU)) {
        LONG h = backend() ? backend()->menu_bar_height() : 20;
        WinSetWindowPos(menu, 0, 0, top - h, r->cx, h, SWP_MOVE | SWP_SIZE);
        top -= h;
    }
    if (HWND client = WinWindowFromID(frame, FID_CLIENT))
        WinSetWindowPos(client, 0, 0, 0, r->cx, top < 0 ? 0 : top, SWP_MOVE | SWP_SIZE);
}
} // namespace

MRESULT frame_window_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_SIZE:
        layout_frame(hwnd);
        return nullptr;
    case WM_SYSCOMMAND:
        if (SHORT1FROMMP(mp1) == SC_CLOSE) {
            // Closing a frame asks its client; a frame without one closes itself.
            HWND client = WinWindowFromID(hwnd, FID_CLIENT);
            WinPostMsg(client ? client : hwnd, WM_CLOSE, nullptr, nullptr);
            return nullptr;
        }
        return nullptr;
    case WM_COMMAND:
    case WM_INITMENU:
    case WM_MENUSELECT:
    case WM_MENUEND:
    case WM_CONTROL:
    case WM_HELP:
        // Menu and control traffic of a frame belongs to its client.
        if (HWND client = WinWindowFromID(hwnd, FID_CLIENT))
            return WinSendMsg(client, msg, mp1, mp2);
        return nullptr;
    case WM_CHAR: {
        // Alt+F4 closes the frame, as the system menu's Close would.
        USHORT fs = SHORT1FROMMP(mp1);
        if ((fs & KC_VIRTUALKEY) && (fs & KC_ALT) && !(fs & KC_KEYUP) && SHORT2FROMMP(mp2) == VK_F4) {
            WinPostMsg(hwnd, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
            return MRFROMLONG(TRUE);
        }
        // F10, or Alt pressed and released alone, which no window took, gives
        // the keyboard to the menu bar.
        const USHORT vk = SHORT2FROMMP(mp2);
        const bool f10 = !(fs & (KC_KEYUP | KC_SHIFT | KC_CTRL | KC_ALT)) && vk == VK_F10;
        const bool lone_alt = (fs & KC_KEYUP) && (fs & KC_LONEKEY) && vk == VK_ALT;
        if ((fs & KC_VIRTUALKEY) && (f10 || lone_alt)) {
            if (HWND menu = WinWindowFromID(hwnd, FID_MENU)) {
                WinSendMsg(menu, MM_STARTMENUMODE, MPFROMSHORT(TRUE), MPFROMSHORT(FALSE));
                return MRFROMLONG(TRUE);
            }
        }
        return nullptr;
    }
    case WM_ERASEBACKGROUND:
        return nullptr;
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace pm::wm

using namespace pm::wm;

HWND WinCreateStdWindow(HWND hwndParent, ULONG flStyle, PULONG pflCreateFlags, PCSZ pszClientClass, PCSZ pszTitle,
    ULONG styleClient, HMODULE hmod, ULONG idResources, PHWND phwndClient)
{
    ULONG fcf = pflCreateFlags ? *pflCreateFlags : 0;
    if (phwndClient)
        *phwndClient = 0;
    if (take_injected_failure(pm::testing::Failure::WinCreateStdWindow))
        return 0;
    HWND frame = WinCreateWindow(
        hwndParent, WC_FRAME, pszTitle, flStyle & ~WS_VISIBLE, 0, 0, 0, 0, 0, HWND_TOP, idResources, nullptr, nullptr);
    if (!frame)
        return 0;
    WindowRecord* r = find_window(frame);
    r->frame_flags = fcf;
    if (fcf & FCF_ICON)
        r->icon_id = idResources;
    if (fcf & FCF_MENU) {
        if (!WinLoadMenu(frame, hmod, idResources)) {
            WinDestroyWindow(frame);
            return 0;
        }
    }
    if (fcf & FCF_ACCELTABLE) {
        HACCEL accel = WinLoadAccelTable(manager().hab, hmod, idResources);
        if (!accel) {
            WinDestroyWindow(frame);
            return 0;
        }
        WinSetAccelTable(manager().hab, accel, frame);
    }
    notify_changed(frame, ChangeStyle);
    if (pszClientClass && *pszClientClass) {
        HWND client = WinCreateWindow(frame, pszClientClass, nullptr, styleClient | WS_VISIBLE, 0, 0, 0, 0, frame,
            HWND_BOTTOM, FID_CLIENT, nullptr, nullptr);
        if (!client) {
            WinDestroyWindow(frame);
            return 0;
        }
        if (phwndClient)
            *phwndClient = client;
    }
    if (fcf & FCF_SHELLPOSITION) {
        // The shell's place for a new window: the middle of the screen, a little
        // smaller than it.
        LONG sx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), sy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
        WinSetWindowPos(frame, 0, sx / 8, sy / 8, sx * 3 / 4, sy * 3 / 4, SWP_MOVE | SWP_SIZE);
    }
    if (flStyle & WS_VISIBLE)
        WinShowWindow(frame, TRUE);
    return frame;
}
