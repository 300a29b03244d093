// Closing the main window: the prompt about unsaved changes, the settings, and
// the end of the message loop.
#include "mainwindow/main_window.h"

#include "files/document.h"
#include "files/held_file.h"
#include "files/settings.h"
#include "files/unsaved_changes.h"
#include "register/register.h"

MRESULT MainWindow::wmClose(HWND hwnd, ULONG, MPARAM, MPARAM)
{
    if (!AskAboutUnsavedChanges("The current file is not saved,\nSave?"))
        return 0;
    SaveSettings(hwndFrame);
    WinSendMsg(hwndCnr, CM_REMOVEDETAILFIELDINFO, nullptr, MPFROM2SHORT(0, CMA_FREE));
    RemoveAllEntries();
    ReleaseRegisterFile();
    WinPostMsg(hwnd, WM_QUIT, 0, 0);
    return 0;
}
