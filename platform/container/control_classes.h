// The container's window class, which the layer's WinInitialize registers
// after the window manager's own classes (platform/init).
#pragma once

#include <pm/types.h>

namespace pm::container {

void register_control_classes(HAB hab);

} // namespace pm::container
