// The window record: everything the window manager knows about one window, and
// the handle table that maps handles to records.
#pragma once

#include "control_state.h"
#include "window_queries.h"

#include <pm/types.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pm::wm {

// The shown state (WindowState) and what only the window manager itself reads.
struct WindowRecord : WindowState {
    PFNWP proc = nullptr; // the class procedure, or the dialog procedure of a dialog
    std::vector<unsigned char> words;
    std::unique_ptr<ControlState> control;

    // Painting: the invalid part of the window, in window coordinates.
    bool invalid = false;
    RECTL invalid_rect{};

    // Destruction: a window being destroyed is marked first and freed only when
    // none of its procedures is on the stack.
    bool torn_down = false; // WM_DESTROY sent and children gone: free when idle
    int in_procedure = 0;
    bool validated = false; // WinBeginPaint or WinValidateRect ran during its WM_PAINT

    // Dialogs: set by WinDismissDlg.
    bool dismissed = false;
    bool processed = false; // its modal loop has run (or been skipped) once
    ULONG dialog_result = 0;
    HWND focus_before = 0; // where the focus and activation go back to
    HWND active_before = 0;

    // Frames: the accelerator table.
    HACCEL accel = 0;
    // Where the program last asked a main window to go when that was moved
    // onto the screen, to be kept again once the decorations are known.
    bool moved_on_screen = false;
    LONG asked_x = 0, asked_y = 0, asked_cx = 0, asked_cy = 0;

    // Opaque slot for the backend (its widget).
    void* native = nullptr;
};

// Handles: 32-bit values handed out by a counter that only counts up (it survives
// WinTerminate). A handle is never reused while the program runs, so a stale
// handle is always rejected.
WindowRecord* find_window(HWND hwnd); // null for stale or unknown handles
WindowRecord& new_window_record();
void free_window_record(HWND hwnd);
std::vector<HWND> all_windows();
void clear_window_records(); // at WinTerminate

// Records a PMERR_* code as the anchor block's last error, for WinGetLastError.
void set_last_error(ERRORID error);

} // namespace pm::wm
