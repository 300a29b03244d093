// The main window object: registering the class, creating, placing and
// destroying the frame, and the message table.
#include "mainwindow/main_window.h"

#include "dialogs/help.h"
#include "files/settings.h"
#include "register/app_base.h"
#include "resources/quorvell_ids.h"

#include <cstdlib>

// Brings the main window up and passes its messages to the handlers. The constructor registers the
// class, creates the frame hidden, and only then sizes and shows it from the profile. wmCreate
// already runs inside WinCreateStdWindow, so hini has been opened and closed once before the
// constructor opens the profile again for the position.
BOOL done = FALSE;
LONG splitbar = 0;
HWND hwndPopupMenu = NULLHANDLE;
HINI hini = NULLHANDLE;

CHAR MainWindow::szClassName[14] = "Quorvell";
ULONG MainWindow::initialized = FALSE;

MainWindow::MFT MainWindow::msgFunction[] = {
    {WM_COMMAND, &MainWindow::wmCommand},
    {WM_CREATE, &MainWindow::wmCreate},
    {WM_PAINT, &MainWindow::wmPaint},
    {WM_CLOSE, &MainWindow::wmClose},
    {WM_SIZE, &MainWindow::wmSize},
    {WM_CONTROL, &MainWindow::wmControl},
    {WM_INITMENU, &MainWindow::wmInitMenu},
    {WM_ERASEBACKGROUND, &MainWindow::wmEraseBackground},
    {WM_DRAWITEM, &MainWindow::wmDrawItem},
    {0, nullptr},
};

void MainWindow::Register()
{
    // The window words hold the object pointer, so they are pointer-sized.
    if (!WinRegisterClass(AppBase::hab, szClassName, WinCallBack, CS_SIZEREDRAW, sizeof(PVOID))) {
        AppBase::DisplayMessage("Could Not Register Class");
        std::exit(1);
    }
    initialized = TRUE;
}

MainWindow::MainWindow()
{
    if (!initialized)
        Register();
    // WM_CREATE arrives while the window is still being created, so the pointer to this object is
    // set beforehand.
    CallBack::winThis = this;
    ULONG flCreate = FCF_STANDARD;
    hwndFrame =
        WinCreateStdWindow(HWND_DESKTOP, 0, &flCreate, szClassName, "", 0, NULLHANDLE, ID_MAINWINDOW, &hwndClient);
    if (!hwndFrame) {
        AppBase::DisplayMessage("Could Not Create Main Window");
        std::exit(1);
    }
    InitHelp();
    WinSetWindowText(hwndFrame, "Quorvell");
    hini = PrfOpenProfile(AppBase::hab, "quorvell.ini");
    if (hini == NULLHANDLE)
        AppBase::DisplayMessage("couldn't open ini file");
    const ULONG flags = SWP_SIZE | SWP_MOVE | SWP_ZORDER | SWP_SHOW | SWP_ACTIVATE;
    if (ReadWindowPosition(hini, &rClient)) {
        // In the stored form xRight and yTop hold the width and height, not the far corner.
        WinSetWindowPos(hwndFrame, HWND_TOP, rClient.xLeft, rClient.yBottom, rClient.xRight, rClient.yTop, flags);
    } else {
        // Centres a 600 by 201 window: on a 1024 by 768 screen x is 212 and y is 283.
        LONG x = (WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN) - 600) / 2;
        LONG y = (WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN) - 201) / 2;
        WinSetWindowPos(hwndFrame, HWND_TOP, x, y, 600, 201, flags);
    }
    PrfCloseProfile(hini);
    WinSetActiveWindow(HWND_DESKTOP, hwndFrame);
}

MainWindow::~MainWindow()
{
    // Makes the next MainWindow register the class again.
    initialized = FALSE;
    WinDestroyWindow(hwndFrame);
}

MRESULT MainWindow::WndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return DispatchMessageTable(this, hwnd, msg, mp1, mp2, WinDefWindowProc);
}
