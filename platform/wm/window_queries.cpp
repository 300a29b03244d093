// The window manager's state as the Qt half reads it.
#include "window_queries.h"

#include "manager.h"

namespace pm::wm {

const WindowState* query_window(HWND hwnd)
{
    return find_window(hwnd);
}

HWND focus_window()
{
    return manager().focus;
}

HWND active_window()
{
    return manager().active;
}

HAB anchor_block()
{
    return manager().hab;
}

} // namespace pm::wm
