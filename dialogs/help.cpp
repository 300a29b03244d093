// Online help: the program's help instance.
#include "dialogs/help.h"

HWND hwndHelpInstance = NULLHANDLE;
ULONG fHelpEnabled = 0;

void DestroyHelpInstance()
{
    if (hwndHelpInstance != NULLHANDLE)
        WinDestroyHelpInstance(hwndHelpInstance);
}
