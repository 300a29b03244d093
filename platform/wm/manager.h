// The window manager's process-wide state and the helpers its files share.
#pragma once

#include "backend.h"
#include "control_state_store.h"
#include "window_record.h"

#include <pm/win.h>

#include <deque>
#include <map>
#include <string>

namespace pm::wm {

struct Manager {
    HAB hab = 0;
    HMQ hmq = 0;
    std::deque<QMSG> queue; // posted messages and input, in order
    bool quit_pending = false;
    ULONG last_error = 0;
    HWND focus = 0;
    HWND active = 0;
    std::map<std::string, WindowClass> classes;
    Backend* backend = nullptr;  // made by WinInitialize, deleted by WinTerminate
    bool user_placement = false; // the backend is reporting where the user put a window
};

Manager& manager();
bool initialized(); // WinInitialize has run and WinTerminate not yet

// Calls the window's procedure at once, keeping the record alive meanwhile.
MRESULT call_procedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Window tree helpers: window_queries.h; notify_changed: control_state_store.h.

// Registers the window manager's own classes (frame, buttons, statics, entry
// fields, spin buttons, menus); WinInitialize adds the container's.
void register_system_classes();

// Desktop origin of a window's lower-left corner.
POINTL desktop_origin(HWND hwnd);

// Painting helpers.
void invalidate_all(HWND hwnd, bool children);
HWND next_window_to_paint();

// Focus helpers used by dialogs and controls.
HWND first_tab_stop(HWND dialog);
HWND next_tab_stop(HWND dialog, HWND from, bool forward);
HWND next_in_group(HWND dialog, HWND from, bool forward);

// Runs a nested loop until the dialog is dismissed or WM_QUIT arrives.
void run_modal_loop(HWND dialog);

} // namespace pm::wm

namespace pm::wm {
MRESULT frame_window_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
} // namespace pm::wm
