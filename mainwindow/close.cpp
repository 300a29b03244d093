// Closing the main window: the prompt about unsaved changes, the settings, and
// the end of the message loop.
#include "mainwindow/main_window.h"

#include "files/document.h"
#include "files/register_file.h"
#include "files/settings.h"
#include "register/register.h"

MRESULT MainWindow::wmClose(HWND hwnd, ULONG, MPARAM, MPARAM)
{
    if (notsaved) {
        ULONG answer = WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "The current file is not saved,\nSave?", "Quorvell",
                                     5, MB_YESNOCANCEL | MB_ICONQUESTION | MB_MOVEABLE);
        if (answer == MBID_YES) {
            Save();
            // A save that did not reach the disk (a cancelled name, a failure)
            // keeps the program running with its entries, as Cancel does; an
            // empty register, which Save refuses, has nothing to lose.
            CNRINFO info{};
            WinSendMsg(hwndCnr, CM_QUERYCNRINFO, MPFROMP(&info), MPFROMSHORT(sizeof info));
            if (notsaved && info.cRecords != 0)
                return 0;
        } else if (answer != MBID_NO) {
            return 0;
        }
    }
    SaveSettings(hwndFrame);
    WinSendMsg(hwndCnr, CM_REMOVEDETAILFIELDINFO, nullptr, MPFROM2SHORT(0, CMA_FREE));
    RemoveAllEntries();
    WinPostMsg(hwnd, WM_QUIT, 0, 0);
    return 0;
}
