// What the backend tells the window manager outside the queue: the one other
// way in, for what cannot wait for the loop to take it (a menu about to be
// shown, a paint the backend is making) or is no input at all (where the
// desktop put a window). Input goes through the queue (backend.h:
// post_keyboard_input, post_pointer_input); the rest of what the backend
// needs it reads (window_queries.h).
#pragma once

#include "backend.h"

#include <pm/types.h>

namespace pm::wm {

// A menu (the bar, a submenu or a pop-up) is about to open: its command target
// gets WM_INITMENU now, so what it changes is shown.
void menu_opening(HWND menu);

// The user moved or sized a top-level window (hwnd) to this place on the
// screen: the window manager takes it as given and does not move it back onto
// the screen.
void place_by_user(HWND hwnd, LONG x, LONG y, LONG cx, LONG cy);

// The desktop's decorations of a shown main window are known now: it is kept
// on the screen again, from where the program asked it to go, when that was
// changed, else from where it is (on_screen.h).
void keep_on_screen_again(HWND hwnd);

// Presentation spaces for painters that the backend made itself (owner drawing
// inside its own paint).
HPS make_presentation_space(HWND hwnd, Painter* painter);
void release_presentation_space(HPS hps);

} // namespace pm::wm
