// Starting the window manager, for the layer's WinInitialize (platform/init),
// which then has the controls built above the window manager register their
// classes. Only platform/wm and platform/init include it.
#pragma once

#include <pm/types.h>

namespace pm::wm {

// What WinInitialize does for the window manager: makes the backend, the
// desktop and object windows and registers the window manager's own classes.
// Returns the anchor block (the one there is while it runs already), 0 on
// failure.
HAB initialize(ULONG options);

} // namespace pm::wm
