// The window classes the system provides.
#include "manager.h"

#include <pm/win.h>

namespace pm::wm {

MRESULT menu_window_proc(HWND, ULONG, MPARAM, MPARAM);
MRESULT button_window_proc(HWND, ULONG, MPARAM, MPARAM);
MRESULT static_window_proc(HWND, ULONG, MPARAM, MPARAM);
MRESULT entry_field_window_proc(HWND, ULONG, MPARAM, MPARAM);
MRESULT spin_button_window_proc(HWND, ULONG, MPARAM, MPARAM);
void register_system_classes()
{
    HAB hab = manager().hab;
    WinRegisterClass(hab, WC_FRAME, frame_window_proc, 0, 0);
    WinRegisterClass(hab, WC_MENU, menu_window_proc, 0, 0);
    WinRegisterClass(hab, WC_BUTTON, button_window_proc, 0, 0);
    WinRegisterClass(hab, WC_STATIC, static_window_proc, 0, 0);
    WinRegisterClass(hab, WC_ENTRYFIELD, entry_field_window_proc, 0, 0);
    WinRegisterClass(hab, WC_SPINBUTTON, spin_button_window_proc, 0, 0);
    // The container, built above the window manager, registers its own class
    // (WinInitialize, platform/init).
}

} // namespace pm::wm
