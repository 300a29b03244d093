// The container's window class, which the layer's WinInitialize registers
// after the window manager's own classes.
#include "control_classes.h"

#include "container_proc.h"

#include <pm/win.h>

namespace pm::container {

void register_control_classes(HAB hab)
{
    WinRegisterClass(hab, WC_CONTAINER, pm::container_window_proc, CS_SIZEREDRAW, 0);
}

} // namespace pm::container
