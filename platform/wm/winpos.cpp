// Window positions and sizes in PM's frame (origin lower left, y up), mapping
// points between windows, and system values.
#include "backend_events.h"
#include "manager.h"
#include "on_screen.h"

#include <pm/win.h>

#include <algorithm>

namespace pm::wm {

// Positions are stored relative to the parent, and sums along the parent chain turn them into
// desktop coordinates for mapping points. WinSetWindowPos is the central path: it corrects the
// place a program asks for, then applies move, z-order, size, visibility and activation in that
// order, telling the backend and the window as it goes. place_by_user runs the same path with a
// flag in the manager that turns the correction off. Screen and pointer values come from the
// backend, apart from a fixed pointer size.
POINTL desktop_origin(HWND hwnd)
{
    POINTL p{0, 0};
    while (hwnd && hwnd != HWND_DESKTOP && hwnd != HWND_OBJECT) {
        WindowRecord* r = find_window(hwnd);
        if (!r)
            break;
        // A child at (10, 20) in a top-level window at (100, 50) gives (110, 70).
        p.x += r->x;
        p.y += r->y;
        hwnd = r->parent;
    }
    return p;
}

void place_by_user(HWND hwnd, LONG x, LONG y, LONG cx, LONG cy)
{
    // Must be set before the call and cleared after it, or later moves by the program would skip
    // keep_reachable as well.
    manager().user_placement = true;
    WinSetWindowPos(hwnd, 0, x, y, cx, cy, SWP_MOVE | SWP_SIZE);
    manager().user_placement = false;
}

} // namespace pm::wm

using namespace pm::wm;

BOOL WinQueryWindowRect(HWND hwnd, PRECTL prcl)
{
    WindowRecord* r = find_window(hwnd);
    if (!r || !prcl)
        return FALSE;
    *prcl = RECTL{0, 0, r->cx, r->cy};
    return TRUE;
}

BOOL WinQueryWindowPos(HWND hwnd, PSWP pswp)
{
    WindowRecord* r = find_window(hwnd);
    if (!r || !pswp)
        return FALSE;
    *pswp = SWP{};
    pswp->x = r->x;
    pswp->y = r->y;
    pswp->cx = r->cx;
    pswp->cy = r->cy;
    pswp->hwnd = hwnd;
    // Reports the window's own style bit. A child of a hidden parent still gives SWP_SHOW.
    pswp->fl = (r->style & WS_VISIBLE) ? SWP_SHOW : SWP_HIDE;
    return TRUE;
}

BOOL WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl)
{
    WindowRecord* r = find_window(hwnd);
    if (!r || r->destroyed || hwnd == HWND_DESKTOP || hwnd == HWND_OBJECT)
        return FALSE;
    // A main window the program puts on the screen stays where the user can
    // reach it; where the user puts it is the user's business.
    const bool shown = !(fl & SWP_HIDE) && ((r->style & WS_VISIBLE) || (fl & SWP_SHOW));
    if ((fl & (SWP_MOVE | SWP_SIZE)) && shown && !manager().user_placement) {
        // Parts the caller does not change are taken from the record, so keep_reachable judges the
        // whole resulting rectangle.
        const FramePlace wanted{(fl & SWP_MOVE) ? x : r->x, (fl & SWP_MOVE) ? y : r->y, (fl & SWP_SIZE) ? cx : r->cx,
            (fl & SWP_SIZE) ? cy : r->cy};
        const FramePlace kept = keep_reachable(hwnd, wanted);
        // The wish is stored even when it was granted, and the flag tells whether the window ended
        // up elsewhere.
        r->moved_on_screen = kept != wanted;
        r->asked_x = wanted.x;
        r->asked_y = wanted.y;
        r->asked_cx = wanted.cx;
        r->asked_cy = wanted.cy;
        // The correction can touch position and size at once, so both flags are set. Otherwise a
        // call with SWP_MOVE alone would lose a corrected size.
        if (kept != wanted) {
            x = kept.x;
            y = kept.y;
            cx = kept.cx;
            cy = kept.cy;
            fl |= SWP_MOVE | SWP_SIZE;
        }
    }
    if (manager().user_placement)
        r->moved_on_screen = false; // the user's place now
    unsigned changes = 0;
    if (fl & SWP_MOVE) {
        if (r->x != x || r->y != y)
            changes |= ChangeGeometry;
        r->x = x;
        r->y = y;
    }
    if (fl & SWP_ZORDER) {
        if (WindowRecord* p = find_window(r->parent)) {
            auto& kids = p->children;
            // Taken out first so the handle is never listed twice. With A, B, C, putting C behind
            // A gives A, C, B; a window put behind itself is no longer found and goes to the
            // bottom.
            std::erase(kids, hwnd);
            if (hwndInsertBehind == HWND_BOTTOM) {
                kids.push_back(hwnd);
            } else if (hwndInsertBehind == HWND_TOP || !hwndInsertBehind) {
                kids.insert(kids.begin(), hwnd);
            } else {
                auto it = std::find(kids.begin(), kids.end(), hwndInsertBehind);
                kids.insert(it == kids.end() ? kids.end() : it + 1, hwnd);
            }
            changes |= ChangeZOrder;
        }
    }
    // Move and z-order go out as one notification. A move to the same place reports nothing.
    if (changes)
        notify_changed(hwnd, changes);
    if (fl & SWP_SIZE) {
        // Negative sizes become 0 before the comparison, so asking for -5 on a window of width 0
        // is no change.
        cx = std::max<LONG>(cx, 0);
        cy = std::max<LONG>(cy, 0);
        LONG old_cx = r->cx, old_cy = r->cy;
        if (old_cx != cx || old_cy != cy) {
            r->cx = cx;
            r->cy = cy;
            notify_changed(hwnd, ChangeGeometry);
            if (r->window_class && (r->window_class->style & CS_SIZEREDRAW))
                invalidate_all(hwnd, true);
            // Sent after the record and the backend have the new size, so a handler that asks for
            // the window rectangle gets the new one.
            call_procedure(hwnd, WM_SIZE, MPFROM2SHORT(old_cx, old_cy), MPFROM2SHORT(cx, cy));
            // The WM_SIZE handler may have destroyed the window. The size was applied, so the call
            // still succeeds, but the remaining steps are skipped.
            if (!find_window(hwnd))
                return TRUE;
        }
    }
    // Shown only after the geometry is set, so it appears at its final place. With both flags
    // given, SWP_HIDE comes last and wins.
    if (fl & SWP_SHOW)
        WinShowWindow(hwnd, TRUE);
    if (fl & SWP_HIDE)
        WinShowWindow(hwnd, FALSE);
    if (fl & SWP_ACTIVATE)
        WinSetActiveWindow(HWND_DESKTOP, hwnd);
    return TRUE;
}

BOOL WinMapWindowPoints(HWND hwndFrom, HWND hwndTo, PPOINTL prgptl, LONG cwpt)
{
    if (!prgptl || cwpt < 0)
        return FALSE;
    // Both handles are checked before any point is changed, so a failed call leaves the array as
    // it was.
    if ((hwndFrom != HWND_DESKTOP && !find_window(hwndFrom)) || (hwndTo != HWND_DESKTOP && !find_window(hwndTo)))
        return FALSE;
    POINTL from = desktop_origin(hwndFrom);
    POINTL to = desktop_origin(hwndTo);
    for (LONG i = 0; i < cwpt; ++i) {
        // With origins (100, 50) and (30, 20), the point (5, 5) becomes (75, 35). Points are
        // changed in place.
        prgptl[i].x += from.x - to.x;
        prgptl[i].y += from.y - to.y;
    }
    return TRUE;
}

LONG WinQuerySysValue(HWND, LONG iSysValue)
{
    Backend* b = backend();
    // Without a backend even the fixed pointer size is reported as 0, the same answer as for an
    // unknown index.
    if (!b)
        return 0;
    switch (iSysValue) {
    case SV_CXSCREEN:
        return b->screen_size().cx;
    case SV_CYSCREEN:
        return b->screen_size().cy;
    case SV_CXPOINTER:
    case SV_CYPOINTER:
        return 32;
    default:
        return 0;
    }
}

BOOL WinQueryPointerPos(HWND, PPOINTL pptl)
{
    Backend* b = backend();
    if (!b || !pptl)
        return FALSE;
    *pptl = b->pointer_position();
    return TRUE;
}
