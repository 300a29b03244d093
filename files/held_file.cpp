// The held register file, and the message that names another holder.
#include "files/held_file.h"

#include "register/app_base.h"

namespace {

HFILE hfHeld = NULLHANDLE;
// The held file as it was read or saved: its size and when it was written.
FILESTATUS3 seen{};

FILESTATUS3 StatusOf(HFILE hf)
{
    FILESTATUS3 info{};
    DosQueryFileInfo(hf, FIL_STANDARD, &info, sizeof info);
    return info;
}

} // namespace

void HoldRegisterFile(HFILE hf)
{
    if (hf != hfHeld)
        ReleaseRegisterFile();
    hfHeld = hf;
    seen = StatusOf(hf);
}

void ReleaseRegisterFile()
{
    // Only read, or already replaced by a renamed new file: closing it has
    // nothing left to lose, and nothing to report.
    if (hfHeld != NULLHANDLE)
        DosClose(hfHeld);
    hfHeld = NULLHANDLE;
}

HFILE HeldFileAt(PCSZ name)
{
    BOOL same = FALSE;
    if (hfHeld == NULLHANDLE || DosQuerySameFile(hfHeld, name, &same) != NO_ERROR || !same)
        return NULLHANDLE;
    return hfHeld;
}

BOOL HeldFileLost(PCSZ name)
{
    return hfHeld != NULLHANDLE && HeldFileAt(name) == NULLHANDLE ? TRUE : FALSE;
}

BOOL HeldFileChanged()
{
    if (hfHeld == NULLHANDLE)
        return FALSE;
    FILESTATUS3 now = StatusOf(hfHeld);
    return now.cbFile != seen.cbFile || now.ulWriteSeconds != seen.ulWriteSeconds ||
            now.ulWriteNanoseconds != seen.ulWriteNanoseconds
        ? TRUE
        : FALSE;
}

void ReleaseRegisterFileUnlessAt(PCSZ name)
{
    if (HeldFileAt(name) == NULLHANDLE)
        ReleaseRegisterFile();
    else
        seen = StatusOf(hfHeld);
}

void ShowOpenError(PCSZ name, APIRET rc)
{
    char holder[80];
    if (rc == ERROR_SHARING_VIOLATION && DosQueryFileHolder(name, holder, sizeof holder) == NO_ERROR)
        AppBase::DisplayMessage("Error in opening file\nIt is in use by %s.", holder);
    else if (rc == ERROR_SHARING_VIOLATION)
        AppBase::DisplayMessage("Error in opening file\nIt is in use by another program.");
    else
        AppBase::DisplayMessage("Error in opening file");
}
