// Keeping a program's main windows where the user can reach them: a frame
// placed from the settings of a larger screen, or from settings that were
// damaged, is brought onto a screen.
#pragma once

#include "backend.h"

#include <pm/types.h>

#include <vector>

namespace pm::wm {

// A frame's position (its lower-left corner) and size, in desktop coordinates.
struct FramePlace {
    LONG x = 0, y = 0, cx = 0, cy = 0;
    bool operator==(const FramePlace&) const = default;
};

// The size a frame of no width or height is given.
inline constexpr LONG min_frame_cx = 160;
inline constexpr LONG min_frame_cy = 100;
// How much of its title bar must lie on a screen for the user to grab it.
inline constexpr LONG min_grip_cx = 48;

// Where a top-level frame goes. Reachable is a frame whose outer title bar (the
// decorations of `margins` included) lies on one of `areas`, at least
// min_grip_cx of it; such a frame keeps its place. Any other is moved, by as
// little as it takes, into the area that holds most of it, or into the first
// (primary) one when none does. A frame larger than all the areas together is
// made to fit that area and moved into it; a frame of no width or height gets
// the minimum size.
FramePlace keep_reachable(FramePlace place, const std::vector<RECTL>& areas, FrameMargins margins);

// The same for a window of the program, with the backend's screens and
// decorations; only top-level standard frames (not dialogs) are kept so.
FramePlace keep_reachable(HWND hwnd, FramePlace place);

} // namespace pm::wm
