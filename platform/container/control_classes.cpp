// The container's window class, which the window manager registers with the
// system's own classes at WinInitialize.
#include "container_proc.h"

#include <pm/win.h>

namespace pm::wm {

void register_control_classes(HAB hab)
{
    WinRegisterClass(hab, WC_CONTAINER, pm::container_window_proc, CS_SIZEREDRAW, 0);
}

} // namespace pm::wm
