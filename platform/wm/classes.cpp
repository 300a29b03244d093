// Window classes: the program's own (WinRegisterClass) and the system's.
#include "injected_failures.h"
#include "manager.h"

#include <pm/win.h>

using namespace pm::wm;

// Registers window classes by name in the manager's table and reads a window's class name back
// through its record.
BOOL WinRegisterClass(HAB hab, PCSZ pszClassName, PFNWP pfnWndProc, ULONG flStyle, ULONG cbWindowData)
{
    if (take_injected_failure(pm::testing::Failure::WinRegisterClass))
        return FALSE;
    if (!initialized() || hab != manager().hab || !pszClassName || !*pszClassName) {
        set_last_error(PMERR_INVALID_PARAMETERS);
        return FALSE;
    }
    // Registering a name again finds the existing entry and overwrites it.
    WindowClass& c = manager().classes[pszClassName];
    c.name = pszClassName;
    c.proc = pfnWndProc ? pfnWndProc : WinDefWindowProc;
    c.style = flStyle;
    c.window_data = cbWindowData;
    return TRUE;
}

LONG WinQueryClassName(HWND hwnd, LONG cchMax, PCH pch)
{
    WindowRecord* r = find_window(hwnd);
    if (!r || !r->window_class || cchMax <= 0 || !pch)
        return 0;
    const std::string& name = r->window_class->name;
    // One byte is kept for the terminator: a six-letter name with cchMax 4 gives three letters and
    // a zero, and returns 3.
    LONG n = std::min<LONG>(static_cast<LONG>(name.size()), cchMax - 1);
    name.copy(pch, n);
    pch[n] = 0;
    return n;
}
