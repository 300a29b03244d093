// Per-window state of the system's own window classes (buttons, entry fields,
// containers...), kept in the window record and freed with the window, and how
// a control tells the backend that what it shows has changed.
#pragma once

#include <pm/types.h>

#include <memory>

namespace pm::wm {

struct ControlState {
    virtual ~ControlState() = default;
};

ControlState* control_state(HWND hwnd);
void set_control_state(HWND hwnd, std::unique_ptr<ControlState> state);

// Tells the backend that something of the window it shows has changed
// (Change flags of backend.h).
void notify_changed(HWND hwnd, unsigned changes);

template<class T>
T* control_state_as(HWND hwnd)
{
    return dynamic_cast<T*>(control_state(hwnd));
}

} // namespace pm::wm
