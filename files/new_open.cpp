// New, Open, and reopening the last file.
#include "files/new_open.h"

#include "files/document.h"
#include "files/held_file.h"
#include "files/register_file.h"
#include "files/unsaved_changes.h"
#include "register/app_base.h"
#include "register/register.h"

#include <cstring>

namespace {

// The last file when the start could not have it because another copy of the
// program holds it: it is not gone, so it stays the last file until this copy
// empties the register or opens another file.
CHAR heldElsewhere[sizeof FileN] = "";

BOOL HeldByAnotherProgram(PCSZ name)
{
    HFILE hf = NULLHANDLE;
    ULONG action = 0;
    APIRET rc = DosOpen(name, &hf, &action, 0, FILE_NORMAL, OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW,
        OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE, nullptr);
    if (rc == NO_ERROR)
        DosClose(hf);
    return rc == ERROR_SHARING_VIOLATION ? TRUE : FALSE;
}

} // namespace

BOOL NewRegister()
{
    if (!AskAboutUnsavedChanges("The current file is not saved.\nSave?"))
        return FALSE;
    notsaved = 0;
    newfile = 1;
    RemoveAllEntries();
    ReleaseRegisterFile();
    heldElsewhere[0] = '\0';
    Blnce = 0;
    Blnce_cents = 0;
    FileName = const_cast<PSZ>(noname);
    return TRUE;
}

void Open()
{
    FILEDLG fild;
    std::memset(&fild, 0, sizeof fild);
    fild.cbSize = sizeof(FILEDLG);
    fild.fl = FDS_OPEN_DIALOG | FDS_CENTER;
    std::strcpy(fild.szFullFile, "*.QVL");
    WinFileDlg(HWND_DESKTOP, hwndFrm, &fild);
    if (fild.lReturn != DID_OK)
        return;
    // A name that fills the whole field has lost its end: it would be another file.
    std::size_t length = strnlen(fild.szFullFile, sizeof fild.szFullFile);
    if (length == 0 || length >= sizeof fild.szFullFile || length >= sizeof FileN) {
        AppBase::DisplayMessage("Error in opening file");
        return;
    }
    heldElsewhere[0] = '\0';
    ULONG notsaved_before = notsaved;
    notsaved = 0;
    newfile = 0;
    std::memcpy(FileN, fild.szFullFile, length + 1);
    FileName = FileN;
    Open2();
    // When nothing was read the entries on screen stay, and so does whether they
    // hold unsaved changes.
    if (!fEntriesReplaced)
        notsaved = notsaved_before;
}

void ReopenLastFile(HINI profile)
{
    if (PrfQueryProfileString(profile, "Quorvell", "LastFile", nullptr, FileN, sizeof FileN) == 0)
        return;
    FileN[sizeof FileN - 1] = '\0';
    // An empty name names no file: the register starts as on a first run.
    if (FileN[0] == '\0')
        return;
    FileName = FileN;
    notsaved = 0;
    newfile = std::strcmp(FileN, noname) == 0 ? 1 : 0;
    Open2();
    if (newfile == 1 && HeldByAnotherProgram(FileN))
        std::memcpy(heldElsewhere, FileN, sizeof heldElsewhere);
}

PCSZ LastFileToStore()
{
    if (newfile == 0)
        return FileName;
    return heldElsewhere[0] != '\0' ? heldElsewhere : noname;
}
