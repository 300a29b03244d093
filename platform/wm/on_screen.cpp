// Bringing frames onto the screens.
#include "on_screen.h"

#include "backend_events.h"
#include "manager.h"

#include <pm/win.h>

#include <algorithm>
#include <cstdint>

namespace pm::wm {

namespace {

// Rectangles here are PM's: left and bottom inclusive, right and top exclusive;
// 64 bits, so that no stored value can overflow them.
struct Box {
    std::int64_t left, bottom, right, top;
    std::int64_t width() const { return right - left; }
    std::int64_t height() const { return top - bottom; }
};

Box box_of(const RECTL& r)
{
    return Box{r.xLeft, r.yBottom, r.xRight, r.yTop};
}

std::int64_t overlap(std::int64_t a0, std::int64_t a1, std::int64_t b0, std::int64_t b1)
{
    // Negative lengths are cut to 0. Otherwise two boxes apart in both directions would give
    // shared_area two negative factors and so a positive area.
    return std::max<std::int64_t>(0, std::min(a1, b1) - std::max(a0, b0));
}

std::int64_t shared_area(const Box& a, const Box& b)
{
    return overlap(a.left, a.right, b.left, b.right) * overlap(a.bottom, a.top, b.bottom, b.top);
}

LONG to_long(std::int64_t v)
{
    // Values outside the 32-bit range stick at its ends instead of wrapping round.
    return static_cast<LONG>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

} // namespace

FramePlace keep_reachable(FramePlace place, const std::vector<RECTL>& areas, FrameMargins m)
{
    std::vector<Box> boxes;
    // Empty or inverted areas are dropped and the order is kept, so the front box is the first
    // usable screen. With none left, the place is returned untouched.
    for (const RECTL& a : areas)
        if (a.xRight > a.xLeft && a.yTop > a.yBottom)
            boxes.push_back(box_of(a));
    if (boxes.empty())
        return place;
    // The place describes the frame without its decorations; these sums convert between that size
    // and the outer one.
    const std::int64_t across = m.left + m.right, down = m.bottom + m.top;
    if (place.cx <= 0)
        place.cx = min_frame_cx;
    if (place.cy <= 0)
        place.cy = min_frame_cy;

    // No larger than all the screens together.
    Box all = boxes.front();
    for (const Box& b : boxes)
        all = Box{std::min(all.left, b.left), std::min(all.bottom, b.bottom), std::max(all.right, b.right),
            std::max(all.top, b.top)};
    std::int64_t cx = std::min<std::int64_t>(place.cx, std::max<std::int64_t>(1, all.width() - across));
    std::int64_t cy = std::min<std::int64_t>(place.cy, std::max<std::int64_t>(1, all.height() - down));

    const Box outer{std::int64_t{place.x} - m.left, std::int64_t{place.y} - m.bottom,
        std::int64_t{place.x} + cx + m.right, std::int64_t{place.y} + cy + m.top};
    const std::int64_t grip_height = std::max<LONG>(m.top, 1);
    // A frame narrower than the required grip need only show its full width.
    const std::int64_t grip_needed = std::min<std::int64_t>(outer.width(), min_grip_cx);
    const bool too_large = cx < place.cx || cy < place.cy;
    for (const Box& b : boxes) {
        if (too_large)
            break; // shown whole instead
        // The title bar must lie within one screen from top to bottom; the sideways overlap is
        // tested next. On a screen 1024 wide, an outer frame from 1000 to 1300 shows only 24 of
        // the 48 pixels needed, so it is moved.
        const bool level = outer.top <= b.top && outer.top - grip_height >= b.bottom;
        if (level && overlap(outer.left, outer.right, b.left, b.right) >= grip_needed)
            return FramePlace{place.x, place.y, to_long(cx), to_long(cy)};
    }

    // Onto the screen that holds most of it, else the primary one.
    const Box* target = &boxes.front();
    std::int64_t most = 0;
    // The strict comparison keeps the earlier screen on a tie, and the first one when the frame
    // touches none.
    for (const Box& b : boxes)
        if (std::int64_t shared = shared_area(outer, b); shared > most) {
            most = shared;
            target = &b;
        }
    cx = std::min<std::int64_t>(cx, std::max<std::int64_t>(1, target->width() - across));
    cy = std::min<std::int64_t>(cy, std::max<std::int64_t>(1, target->height() - down));
    const std::int64_t outer_cx = cx + across, outer_cy = cy + down;
    // Shifts the frame just far enough: 300 wide at 1000 on a 1024 screen goes to 724. The inner
    // max keeps the upper bound from falling below the lower one, which std::clamp requires; an
    // outer frame still too large is then pinned to the left or bottom edge.
    const std::int64_t left = std::clamp(outer.left, target->left, std::max(target->left, target->right - outer_cx));
    const std::int64_t bottom =
        std::clamp(outer.bottom, target->bottom, std::max(target->bottom, target->top - outer_cy));
    return FramePlace{to_long(left + m.left), to_long(bottom + m.bottom), to_long(cx), to_long(cy)};
}

FramePlace keep_reachable(HWND hwnd, FramePlace place)
{
    WindowRecord* r = find_window(hwnd);
    Backend* b = backend();
    // Child windows, dialogs and windows of other classes keep the place they were given.
    if (!r || !b || r->parent != HWND_DESKTOP || r->is_dialog || !r->window_class || r->window_class->name != WC_FRAME)
        return place;
    return keep_reachable(place, b->work_areas(), b->frame_margins(hwnd));
}

} // namespace pm::wm

namespace pm::wm {

// Places a visible window anew by repeating its position request; hidden and destroyed windows are
// left alone.
void keep_on_screen_again(HWND hwnd)
{
    WindowRecord* r = find_window(hwnd);
    if (!r || r->destroyed || !(r->style & WS_VISIBLE))
        return;
    // For a frame that was moved, the place originally asked for is used, not the corrected one,
    // so the correction does not replace the request.
    if (r->moved_on_screen)
        WinSetWindowPos(hwnd, 0, r->asked_x, r->asked_y, r->asked_cx, r->asked_cy, SWP_MOVE | SWP_SIZE);
    else
        WinSetWindowPos(hwnd, 0, r->x, r->y, r->cx, r->cy, SWP_MOVE | SWP_SIZE);
}

} // namespace pm::wm
