// Keyboard focus and the active window. The window manager keeps its own notion
// of both and tells the backend; it never reads them back from the backend.
#include "control_editing.h"
#include "manager.h"

#include <pm/win.h>

using namespace pm::wm;

BOOL WinSetFocus(HWND, HWND hwndSetFocus)
{
    Manager& m = manager();
    if (hwndSetFocus == HWND_DESKTOP)
        hwndSetFocus = 0;
    WindowRecord* r = hwndSetFocus ? find_window(hwndSetFocus) : nullptr;
    if (hwndSetFocus && (!r || r->destroyed))
        return FALSE;
    HWND old = m.focus;
    if (old == hwndSetFocus)
        return TRUE;
    m.focus = hwndSetFocus;
    if (old && find_window(old))
        call_procedure(old, WM_SETFOCUS, MPFROMHWND(hwndSetFocus), MPFROMLONG(FALSE));
    if (m.focus != hwndSetFocus)
        return TRUE; // the losing window moved the focus elsewhere
    if (hwndSetFocus) {
        // The focus window's frame becomes the active window.
        HWND frame = top_level_of(hwndSetFocus);
        if (frame && frame != m.active)
            WinSetActiveWindow(HWND_DESKTOP, frame);
        if (m.focus != hwndSetFocus)
            return TRUE;
        call_procedure(hwndSetFocus, WM_SETFOCUS, MPFROMHWND(old), MPFROMLONG(TRUE));
        if (m.focus == hwndSetFocus)
            default_follows_focus(hwndSetFocus);
    }
    if (Backend* b = backend())
        b->focus_changed(old, m.focus);
    return TRUE;
}

HWND WinQueryFocus(HWND)
{
    HWND focus = manager().focus;
    return find_window(focus) ? focus : 0;
}

BOOL WinSetActiveWindow(HWND, HWND hwnd)
{
    Manager& m = manager();
    HWND frame = top_level_of(hwnd);
    if (!frame)
        return FALSE;
    if (frame == m.active)
        return TRUE;
    HWND old = m.active;
    m.active = frame;
    if (old && find_window(old))
        call_procedure(old, WM_ACTIVATE, MPFROMLONG(FALSE), MPFROMHWND(old));
    call_procedure(frame, WM_ACTIVATE, MPFROMLONG(TRUE), MPFROMHWND(frame));
    if (Backend* b = backend())
        b->active_changed(old, frame);
    // An activated frame whose focus lies elsewhere takes the focus itself.
    if (m.active == frame && (!m.focus || !is_descendant(frame, m.focus)))
        WinSetFocus(HWND_DESKTOP, frame);
    return TRUE;
}

HWND WinQueryActiveWindow(HWND)
{
    HWND active = manager().active;
    return find_window(active) ? active : 0;
}
