// The held register file, and the message that names another holder.
#include "files/held_file.h"

#include "app/pmapp.h"

namespace {
HFILE hfHeld = NULLHANDLE;
}

void HoldRegisterFile(HFILE hf)
{
    if (hf == hfHeld)
        return;
    ReleaseRegisterFile();
    hfHeld = hf;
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

void ReleaseRegisterFileUnlessAt(PCSZ name)
{
    if (HeldFileAt(name) == NULLHANDLE)
        ReleaseRegisterFile();
}

void ShowOpenError(PCSZ name, APIRET rc)
{
    char holder[80];
    if (rc == ERROR_SHARING_VIOLATION && DosQueryFileHolder(name, holder, sizeof holder) == NO_ERROR)
        PMApp::DisplayMessage("Error in opening file\nIt is in use by %s.", holder);
    else if (rc == ERROR_SHARING_VIOLATION)
        PMApp::DisplayMessage("Error in opening file\nIt is in use by another program.");
    else
        PMApp::DisplayMessage("Error in opening file");
}
