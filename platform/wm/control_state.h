// Per-window state of the system's own window classes (buttons, entry fields,
// containers...), kept in the window record and freed with the window. The
// backend reads it through window_queries.h; the controls keep and change it
// through control_state_store.h.
#pragma once

namespace pm::wm {

struct ControlState {
    virtual ~ControlState() = default;
};

} // namespace pm::wm
