// The state of the system's dialog controls, which the backend mirrors on
// screen (reading it through window_queries.h). The text of every control is
// the window text. What changes that state is the window manager's own
// (control_editing.h).
#pragma once

#include "control_state.h"

#include <pm/types.h>

#include <cstddef>
#include <string>
#include <vector>

namespace pm::wm {

struct ButtonState : ControlState {
    bool checked = false;
    bool hilite = false;     // pressed down
    bool is_default = false; // draws the default emphasis; Enter presses it
    // The dialog's own default button (BS_DEFAULT in its template, or set by
    // BM_SETDEFAULT): while the focus is on another push button that one shows
    // the emphasis, and it comes back here when the focus leaves the push buttons.
    bool home_default = false;
};

// Cursor and selection of an editable text; the selection runs between anchor
// and cursor.
struct EditCursor {
    std::size_t cursor = 0;
    std::size_t anchor = 0;
    bool dragging = false; // button 1 went down in the field and is still down
};

struct EntryFieldState : ControlState {
    EditCursor edit;
    std::size_t limit = 32;
    bool changed = false;
};

struct SpinButtonState : ControlState {
    EditCursor edit;
    LONG lower = 0;
    LONG upper = 0;
    LONG value = 0;
    std::size_t limit = 11;
    HWND master = 0;            // for a servant: the master whose arrows spin it
    std::vector<HWND> servants; // for a master
};

// A click on a master's arrows, as the backend posts it (pointer input, so it
// takes its turn behind keys typed before it): mp1 TRUE for the up arrow.
constexpr ULONG WM_SPINARROW = 0x0ff0;

} // namespace pm::wm
