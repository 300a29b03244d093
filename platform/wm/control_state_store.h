// How a control keeps its state in its window record and tells the backend that
// what it shows has changed: for the window manager's own controls and the
// container built on it. The backend only reads (window_queries.h): its
// include directory does not hold this header.
#pragma once

#include "platform/wm/control_state.h"

#include <pm/types.h>

#include <memory>

namespace pm::wm {

ControlState* control_state(HWND hwnd);
void set_control_state(HWND hwnd, std::unique_ptr<ControlState> state);

// Tells the backend that something of the window it shows has changed
// (Change flags of backend.h).
void notify_changed(HWND hwnd, unsigned changes);

template <class T> T* control_state_as(HWND hwnd)
{
    return dynamic_cast<T*>(control_state(hwnd));
}

} // namespace pm::wm
