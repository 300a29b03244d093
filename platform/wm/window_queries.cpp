// The window manager's state as the Qt half reads it.
#include "window_queries.h"

#include "control_editing.h"
#include "manager.h"
#include "menu_items.h"

namespace pm::wm {

// Gives read-only access to the window manager's live state: the window query returns a pointer
// into the record itself, not a copy, and null for an unknown handle, while the last three read
// the manager's current fields.
const WindowState* query_window(HWND hwnd)
{
    return find_window(hwnd);
}

const ButtonState* query_button(HWND hwnd)
{
    return button_state(hwnd);
}

const EntryFieldState* query_entry_field(HWND hwnd)
{
    return entry_field_state(hwnd);
}

const SpinButtonState* query_spin_button(HWND hwnd)
{
    return spin_button_state(hwnd);
}

const MenuState* query_menu(HWND hwnd)
{
    return menu_state(hwnd);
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
