// Routing messages from the window system to window and dialog objects.
#include "dialogs/window.h"

Window* CallBack::winThis = nullptr;
Dialog* CallBack::dlgThis = nullptr;

Dialog::Dialog(HWND hwndParent1, HWND hwndOwner1, ULONG Resource1, ULONG ulDlgid1, PVOID pCreateParams1)
    : hwndParent(hwndParent1), hwndOwner(hwndOwner1), Resource(Resource1), ulDlgid(ulDlgid1),
      pCreateParams(pCreateParams1)
{ }

MRESULT WinCallBack(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    // The object pointer lives in the window words. They are pointer-sized: a
    // pointer does not fit in 32 bits on this machine.
    auto* object = static_cast<Window*>(WinQueryWindowPtr(hwnd, 0));
    if (object)
        return object->WndProc(hwnd, msg, mp1, mp2);
    if (msg == WM_CREATE && CallBack::winThis) {
        // Known to the window before its WM_CREATE handler runs, so that what the
        // handler causes reaches the object too.
        WinSetWindowPtr(hwnd, 0, CallBack::winThis);
        return CallBack::winThis->WndProc(hwnd, msg, mp1, mp2);
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

MRESULT DlgCallBack(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (CallBack::dlgThis)
        return CallBack::dlgThis->DlgProc(hwnd, msg, mp1, mp2);
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
