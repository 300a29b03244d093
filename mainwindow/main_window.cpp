// The main window: creating the frame and client, placing it, painting and
// closing.
// FIXME: The register view, the commands, the profile and help come with the
// main-window and file-command work; until then the window is the plain frame
// with its menu, accelerators and icon.
#include "mainwindow/main_window.h"

#include "app/pmapp.h"

#include <cstdlib>

HWND hwndFrm = NULLHANDLE;
HWND hwndPopupMenu = NULLHANDLE;
RECTL rClient = {0, 0, 0, 0};

CHAR MainWindow::szClassName[14] = "Quorvell";
ULONG MainWindow::initialized = FALSE;

MainWindow::MFT MainWindow::msgFunction[] = {
    {WM_CREATE, &MainWindow::wmCreate},
    {WM_PAINT, &MainWindow::wmPaint},
    {WM_CLOSE, &MainWindow::wmClose},
    {WM_ERASEBACKGROUND, &MainWindow::wmEraseBackground},
    {0, nullptr},
};

void MainWindow::Register()
{
    // The window words hold the object pointer, so they are pointer-sized.
    if (!WinRegisterClass(PMApp::hab, szClassName, WinCallBack, CS_SIZEREDRAW, sizeof(PVOID))) {
        PMApp::DisplayMessage("Could Not Register Class");
        std::exit(1);
    }
    initialized = TRUE;
}

MainWindow::MainWindow()
{
    if (!initialized)
        Register();
    CallBack::winThis = this;
    ULONG flCreate = FCF_STANDARD;
    hwndFrame = WinCreateStdWindow(HWND_DESKTOP, 0, &flCreate, szClassName, "", 0, NULLHANDLE, 1, &hwndClient);
    if (!hwndFrame) {
        PMApp::DisplayMessage("Could Not Create Main Window");
        std::exit(1);
    }
    WinSetWindowText(hwndFrame, "Quorvell");
    LONG x = (WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN) - 600) / 2;
    LONG y = (WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN) - 201) / 2;
    WinSetWindowPos(hwndFrame, HWND_TOP, x, y, 600, 201, SWP_SIZE | SWP_MOVE | SWP_ZORDER | SWP_SHOW | SWP_ACTIVATE);
    WinSetActiveWindow(HWND_DESKTOP, hwndFrame);
}

MainWindow::~MainWindow()
{
    initialized = FALSE;
    WinDestroyWindow(hwndFrame);
}

MRESULT MainWindow::WndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return DispatchMessageTable(this, hwnd, msg, mp1, mp2, WinDefWindowProc);
}

MRESULT MainWindow::wmCreate(HWND hwnd, ULONG, MPARAM, MPARAM)
{
    hwndPopupMenu = WinLoadMenu(hwnd, NULLHANDLE, 55);
    hwndFrm = hwnd;
    return 0;
}

MRESULT MainWindow::wmPaint(HWND hwnd, ULONG, MPARAM, MPARAM)
{
    RECTL rc;
    HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &rc);
    WinEndPaint(hps);
    return 0;
}

MRESULT MainWindow::wmClose(HWND hwnd, ULONG, MPARAM, MPARAM)
{
    WinPostMsg(hwnd, WM_QUIT, 0, 0);
    return 0;
}

MRESULT MainWindow::wmEraseBackground(HWND, ULONG, MPARAM, MPARAM)
{
    return MRFROMLONG(TRUE);
}
