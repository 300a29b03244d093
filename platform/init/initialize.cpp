// WinInitialize: the layer's start, above the window manager and the controls
// built on it. The window manager starts first; then the container registers
// its class, so the window manager needs nothing of the folders above it.
#include "platform/container/control_classes.h"
#include "platform/wm/initialization.h"
#include "platform/wm/window_queries.h"

#include <pm/win.h>

HAB WinInitialize(ULONG flOptions)
{
    const bool running = pm::wm::anchor_block() != 0;
    const HAB hab = pm::wm::initialize(flOptions);
    if (hab && !running)
        pm::container::register_control_classes(hab);
    return hab;
}
