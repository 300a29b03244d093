// Invalid regions and the generated WM_PAINT, presentation spaces and the two
// drawing calls the program uses.
#include "backend_events.h"
#include "manager.h"

#include <pm/win.h>

#include <algorithm>
#include <unordered_map>

namespace pm::wm {

namespace {
// Tracks what needs repainting and hands out the drawing handles. Each window record carries one
// invalid rectangle, which invalidation enlarges and next_window_to_paint looks for by walking the
// tree from the desktop. WinBeginPaint reports that rectangle, marks the window valid and opens a
// space in the table shared here; the drawing calls look up their painter there by handle. Every
// space begun must be ended with WinEndPaint or WinReleasePS, which removes the entry and closes
// the backend's painter.
struct PresentationSpace {
    HWND hwnd = 0;
    Painter* painter = nullptr;
    bool from_backend = false; // begun by WinBeginPaint/WinGetPS, ended by us
};
std::unordered_map<HPS, PresentationSpace> spaces;
// Counts up with each space made, so a released handle is not handed out again straight away.
HPS next_hps = 0x00020001;

// Clips the rectangle to the window and merges it into the invalid one. The result is a bounding
// box, not a region: (0,0)-(10,10) and (50,50)-(60,60) together give (0,0)-(60,60).
void add_rect(WindowRecord& r, const RECTL& rect)
{
    RECTL whole{0, 0, r.cx, r.cy};
    RECTL clipped{std::max<LONG>(rect.xLeft, 0), std::max<LONG>(rect.yBottom, 0), std::min(rect.xRight, whole.xRight),
        std::min(rect.yTop, whole.yTop)};
    if (clipped.xLeft >= clipped.xRight || clipped.yBottom >= clipped.yTop) {
        // Windows of no size still get their one paint, so that a first paint of a
        // window always happens.
        if (r.cx > 0 && r.cy > 0)
            return;
        clipped = RECTL{0, 0, 0, 0};
    }
    // The first rectangle replaces the stored one instead of joining it, because validating clears
    // only the flag and leaves old coordinates behind.
    if (!r.invalid) {
        r.invalid = true;
        r.invalid_rect = clipped;
    } else {
        r.invalid_rect.xLeft = std::min(r.invalid_rect.xLeft, clipped.xLeft);
        r.invalid_rect.yBottom = std::min(r.invalid_rect.yBottom, clipped.yBottom);
        r.invalid_rect.xRight = std::max(r.invalid_rect.xRight, clipped.xRight);
        r.invalid_rect.yTop = std::max(r.invalid_rect.yTop, clipped.yTop);
    }
}

void invalidate(HWND hwnd, const RECTL* rect, bool children)
{
    WindowRecord* r = find_window(hwnd);
    if (!r || r->destroyed)
        return;
    add_rect(*r, rect ? *rect : RECTL{0, 0, r->cx, r->cy});
    // Wakes the backend so that a waiting message loop can notice the new paint.
    if (Backend* b = backend())
        b->wake();
    if (!children)
        return;
    // Children are invalidated whole, even when only a part of the parent was given.
    for (HWND child : r->children)
        invalidate(child, nullptr, true);
}

// Searches depth first. A hidden window cuts off its whole subtree, whose invalid marks stay until
// it can be seen. The desktop is searched but never returned itself.
HWND find_invalid(HWND hwnd)
{
    WindowRecord* r = find_window(hwnd);
    if (!r || r->destroyed || (hwnd != HWND_DESKTOP && !(r->style & WS_VISIBLE)))
        return 0;
    if (r->invalid && hwnd != HWND_DESKTOP)
        return hwnd;
    for (HWND child : r->children)
        if (HWND found = find_invalid(child))
            return found;
    return 0;
}
} // namespace

void invalidate_all(HWND hwnd, bool children)
{
    invalidate(hwnd, nullptr, children);
}

HWND next_window_to_paint()
{
    // Parents before children, top of the z-order first.
    return find_invalid(HWND_DESKTOP);
}

// Registers a painter the caller already holds. As from_backend stays false, ending the space does
// not end that painter.
HPS make_presentation_space(HWND hwnd, Painter* painter)
{
    HPS hps = next_hps++;
    spaces[hps] = PresentationSpace{hwnd, painter, false};
    return hps;
}

void release_presentation_space(HPS hps)
{
    spaces.erase(hps);
}

} // namespace pm::wm

using namespace pm::wm;

BOOL WinInvalidateRect(HWND hwnd, const RECTL* prcl, BOOL fIncludeChildren)
{
    if (!find_window(hwnd))
        return FALSE;
    invalidate(hwnd, prcl, fIncludeChildren != 0);
    return TRUE;
}

BOOL WinInvalidateRegion(HWND hwnd, HRGN, BOOL fIncludeChildren)
{
    // Regions are not kept: the whole window is invalidated.
    return WinInvalidateRect(hwnd, nullptr, fIncludeChildren);
}

// The rectangle is ignored: the whole window becomes valid, and with the flag set so do all its
// descendants.
BOOL WinValidateRect(HWND hwnd, const RECTL*, BOOL fIncludeChildren)
{
    WindowRecord* r = find_window(hwnd);
    if (!r)
        return FALSE;
    r->invalid = false;
    r->validated = true;
    if (fIncludeChildren)
        for (HWND child : r->children)
            WinValidateRect(child, nullptr, TRUE);
    return TRUE;
}

BOOL WinQueryUpdateRect(HWND hwnd, PRECTL prcl)
{
    WindowRecord* r = find_window(hwnd);
    if (!r)
        return FALSE;
    if (prcl)
        *prcl = r->invalid ? r->invalid_rect : RECTL{0, 0, 0, 0};
    return r->invalid;
}

HPS WinBeginPaint(HWND hwnd, HPS, PRECTL prclPaint)
{
    WindowRecord* r = find_window(hwnd);
    if (!r)
        return 0;
    // Read before the flag is cleared below. A window that was not invalid reports its full area.
    if (prclPaint)
        *prclPaint = r->invalid ? r->invalid_rect : RECTL{0, 0, r->cx, r->cy};
    // Cleared before any drawing is done, so an invalidation made while painting asks for a
    // further paint.
    r->invalid = false;
    r->validated = true;
    Backend* b = backend();
    Painter* painter = b ? b->begin_paint(hwnd) : nullptr;
    HPS hps = make_presentation_space(hwnd, painter);
    spaces[hps].from_backend = true;
    return hps;
}

BOOL WinEndPaint(HPS hps)
{
    auto it = spaces.find(hps);
    if (it == spaces.end())
        return FALSE;
    // Copied out first, since erasing the entry ends the life of what the iterator points to. A
    // second call with the same handle finds nothing and returns FALSE.
    PresentationSpace ps = it->second;
    spaces.erase(it);
    if (ps.from_backend)
        if (Backend* b = backend())
            b->end_paint(ps.hwnd, ps.painter);
    return TRUE;
}

// Unlike WinBeginPaint, this leaves the invalid state alone, so a pending paint still comes.
HPS WinGetPS(HWND hwnd)
{
    WindowRecord* r = find_window(hwnd);
    if (!r)
        return 0;
    Backend* b = backend();
    Painter* painter = b ? b->begin_paint(hwnd) : nullptr;
    HPS hps = make_presentation_space(hwnd, painter);
    spaces[hps].from_backend = true;
    return hps;
}

BOOL WinReleasePS(HPS hps)
{
    // Both kinds of space are registered the same way, so one routine ends them.
    return WinEndPaint(hps);
}

BOOL WinFillRect(HPS hps, const RECTL* prcl, LONG lColor)
{
    auto it = spaces.find(hps);
    if (it == spaces.end() || !prcl)
        return FALSE;
    if (!it->second.painter)
        return TRUE; // nothing to draw on (headless): the call still succeeds
    return it->second.painter->fill_rect(*prcl, lColor) ? TRUE : FALSE;
}

LONG WinDrawText(HPS hps, LONG cchText, PCCH lpchText, PRECTL prcl, LONG clrFore, LONG clrBack, ULONG flCmd)
{
    auto it = spaces.find(hps);
    if (it == spaces.end() || !prcl || !lpchText)
        return 0;
    // A negative count means the text ends at its zero byte: -1 with "abc" takes 3 characters.
    // Otherwise exactly cchText bytes are read.
    std::string text = cchText < 0 ? std::string(lpchText) : std::string(lpchText, static_cast<size_t>(cchText));
    // With no painter the full length is returned, as though all the text had been drawn; 0 is
    // kept for bad arguments.
    if (!it->second.painter)
        return static_cast<LONG>(text.size());
    return it->second.painter->draw_text(text, *prcl, clrFore, clrBack, flCmd);
}
