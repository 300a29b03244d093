#include "files/file_commands.h"

#include "files/document.h"
#include "files/held_file.h"
#include "files/register_file.h"
#include "register/app_base.h"

#include <cstring>

void SaveAs()
{
    FILEDLG fild;
    std::memset(&fild, 0, sizeof fild);
    fild.cbSize = sizeof(FILEDLG);
    fild.fl = FDS_SAVEAS_DIALOG | FDS_CENTER;
    WinFileDlg(HWND_DESKTOP, hwndFrm, &fild);
    if (fild.lReturn != DID_OK)
        return;
    // A name that fills the whole field has lost its end: it would be another file.
    const std::size_t length = strnlen(fild.szFullFile, sizeof fild.szFullFile);
    if (length == 0 || length >= sizeof fild.szFullFile || length >= sizeof FileN) {
        AppBase::DisplayMessage("Error in opening file");
        return;
    }
    newfile = 0;
    notsaved = 1;
    std::memcpy(FileN, fild.szFullFile, length + 1);
    FileName = FileN;
    // A name chosen is the user's say: the file held until now is let go unless
    // it is the one chosen, and whatever is under that name now is replaced.
    ReleaseRegisterFileUnlessAt(FileName);
    Save();
}
