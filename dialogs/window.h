// The base classes of every window and dialog object, and the two procedures
// through which the window system reaches them.
#pragma once

#include <pm/pm.h>

// A window object: its procedure gets every message of its window.
class Window {
public:
    virtual ~Window() = default;
    virtual MRESULT WndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) = 0;

protected:
    HWND hwndFrame = 0;
    HWND hwndClient = 0;
};

// A dialog object: shown modally by its Run, reached through DlgCallBack.
class Dialog {
public:
    Dialog(HWND hwndParent1, HWND hwndOwner1, ULONG Resource1, ULONG ulDlgid1, PVOID pCreateParams1);
    virtual ~Dialog() = default;
    virtual MRESULT DlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) = 0;

    HWND hwndParent;
    HWND hwndOwner;
    PFNWP pDlgProc = nullptr;
    ULONG Resource;
    ULONG ulDlgid;
    PVOID pCreateParams;
    ULONG ulResult = 0;
};

// Which object a message belongs to while the window system cannot tell yet:
// the window being created, and the one dialog object that exists.
struct CallBack {
    static Window* winThis;
    static Dialog* dlgThis;
};

MRESULT WinCallBack(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT DlgCallBack(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// The table dispatch shared by every window and dialog class: the first row whose
// message matches calls its member function; without one, the default procedure.
template <class T>
MRESULT DispatchMessageTable(T* object, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, PFNWP default_procedure)
{
    BOOL handled = FALSE;
    MRESULT result = 0;
    for (const typename T::MFT* row = T::msgFunction; row->msg != 0 && !handled; ++row) {
        if (static_cast<ULONG>(row->msg) == msg) {
            result = (object->*(row->function))(hwnd, msg, mp1, mp2);
            handled = TRUE;
        }
    }
    if (handled)
        return result;
    return default_procedure(hwnd, msg, mp1, mp2);
}

// Declares the message table of a class: MSGFNPTR, MFT and msgFunction.
#define DECLARE_MESSAGE_TABLE(Class)                                                                                   \
    typedef MRESULT (Class::*MSGFNPTR)(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);                                  \
    struct MFT {                                                                                                       \
        LONG msg;                                                                                                      \
        MSGFNPTR function;                                                                                             \
    };                                                                                                                 \
    static MFT msgFunction[]

// What every dialog class of the program shares: it is the current dialog from
// construction to destruction, its messages go through its table, and Run shows
// it modally (the result of the dialog is not used).
template <class Derived> class ModalDialog : public Dialog {
public:
    ModalDialog(HWND hwndParent1, HWND hwndOwner1, ULONG Resource1, ULONG ulDlgid1, PVOID pCreateParams1)
        : Dialog(hwndParent1, hwndOwner1, Resource1, ulDlgid1, pCreateParams1)
    {
        initialized = TRUE;
        CallBack::dlgThis = this;
    }
    ~ModalDialog() override
    {
        initialized = FALSE;
        CallBack::dlgThis = nullptr;
    }
    MRESULT DlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) override
    {
        return DispatchMessageTable(static_cast<Derived*>(this), hwnd, msg, mp1, mp2, WinDefDlgProc);
    }
    int Run()
    {
        WinDlgBox(hwndParent, hwndOwner, DlgCallBack, Resource, ulDlgid, nullptr);
        return 0;
    }

    ULONG initialized = FALSE;
};
