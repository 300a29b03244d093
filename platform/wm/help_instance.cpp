// Help instances.
// FIXME: The help manager (libraries, panels, the help window) is still to come;
// until then no help instance can be made, and the program runs without help as
// it does when its help library is missing.
#include "manager.h"

#include <pm/help.h>

using namespace pm::wm;

HWND WinCreateHelpInstance(HAB, PHELPINIT phinit)
{
    if (phinit)
        phinit->ulReturnCode = HMERR_LOAD_DLL;
    return NULLHANDLE;
}

BOOL WinDestroyHelpInstance(HWND)
{
    return FALSE;
}

BOOL WinAssociateHelpInstance(HWND, HWND)
{
    return FALSE;
}
