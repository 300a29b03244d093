// The unsaved-changes prompt.
#include "files/unsaved_changes.h"

#include "files/document.h"
#include "files/register_file.h"
#include "register/globals.h"

// Settles unsaved changes by the notsaved flag: Save() gives no result here, so the flag is read
// again afterwards. Every answer but Yes and No counts as Cancel.
BOOL AskAboutUnsavedChanges(PCSZ prompt)
{
    if (!notsaved)
        return TRUE;
    ULONG answer = WinMessageBox(
        HWND_DESKTOP, HWND_DESKTOP, prompt, "Quorvell", 5, MB_YESNOCANCEL | MB_ICONQUESTION | MB_MOVEABLE);
    if (answer == MBID_NO)
        return TRUE;
    if (answer != MBID_YES)
        return FALSE;
    Save();
    CNRINFO info{};
    WinSendMsg(hwndCnr, CM_QUERYCNRINFO, MPFROMP(&info), MPFROMSHORT(sizeof info));
    return !notsaved || info.cRecords == 0;
}
