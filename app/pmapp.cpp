// The application object: start-up, the message loop and shut-down.
#include "app/pmapp.h"

#include "dialogs/help.h"
#include "dialogs/product_dlg.h"
#include "resources/quorvell_ids.h"

#include <cstdlib>

PMApp::PMApp()
{
    // Without an anchor block Initialize ends the process itself, so only its later failures
    // arrive here as FALSE.
    if (!Initialize()) {
        DisplayMessage("Could Not Initialize");
        std::exit(1);
    }
}

PMApp::~PMApp()
{
    Terminate();
}

BOOL PMApp::Initialize()
{
    hab = WinInitialize(0);
    if (!hab) {
        DosBeep(60, 100);
        std::exit(1);
    }
    hmq = WinCreateMsgQueue(hab, 0);
    if (!hmq) {
        DosBeep(60, 100);
        WinTerminate(hab);
        return FALSE;
    }
    ProductDlg productDialog(HWND_DESKTOP, HWND_DESKTOP, NULLHANDLE, IDD_PRODUCT, nullptr);
    // This runs inside the constructor, so a zero result ends the program before main creates the
    // main window.
    if (!productDialog.Run()) {
        DosBeep(60, 100);
        WinTerminate(hab);
        return FALSE;
    }
    return TRUE;
}

BOOL PMApp::Run()
{
    QMSG qmsg;
    BOOL result;
    // WinGetMsg returns FALSE only for WM_QUIT, so the loop ends there and Run returns FALSE.
    while ((result = WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0)))
        WinDispatchMsg(hab, &qmsg);
    return result;
}

void PMApp::Terminate()
{
    // The order reverses the start-up: the message queue belongs to the anchor block and must go
    // before WinTerminate releases that.
    DestroyHelpInstance();
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
}
